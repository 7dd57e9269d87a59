#pragma once

#include "platform/accessibility.h"

#include <chrono>
#include <optional>

namespace quorvel::test {

// The text of an application's focused element, read through the accessibility bus as a
// person's screen reader would; none when nothing with a text has the focus.
inline std::optional<QString> focusedText(Accessibility& accessibility, qint32 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, std::chrono::milliseconds(300));
    const auto focused = accessibility.attribute(application, QStringLiteral("AXFocusedUIElement"));
    const auto* element = focused ? std::get_if<AXElement>(&*focused) : nullptr;
    const auto value = element ? accessibility.attribute(*element, QStringLiteral("AXValue")) : std::nullopt;
    const auto* text = value ? std::get_if<QString>(&*value) : nullptr;
    return text ? std::optional<QString>(*text) : std::nullopt;
}

} // namespace quorvel::test
