#pragma once

#include "platform/accessibility.h"

#include <chrono>
#include <optional>

namespace quorvel::test {

// The element of an application that has the keyboard focus; none when it names none.
inline std::optional<AXElement> focusedElement(Accessibility& accessibility, qint32 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, std::chrono::milliseconds(300));
    const auto focused = accessibility.attribute(application, QStringLiteral("AXFocusedUIElement"));
    const auto* element = focused ? std::get_if<AXElement>(&*focused) : nullptr;
    return element ? std::optional<AXElement>(*element) : std::nullopt;
}

// The text an element holds; none when it holds no text.
inline std::optional<QString> textOf(Accessibility& accessibility, const AXElement& element)
{
    const auto value = accessibility.attribute(element, QStringLiteral("AXValue"));
    const auto* text = value ? std::get_if<QString>(&*value) : nullptr;
    return text ? std::optional<QString>(*text) : std::nullopt;
}

// The text of an application's focused element, read through the accessibility bus as a
// person's screen reader would; none when nothing with a text has the focus.
inline std::optional<QString> focusedText(Accessibility& accessibility, qint32 processIdentifier)
{
    const auto element = focusedElement(accessibility, processIdentifier);
    return element ? textOf(accessibility, *element) : std::nullopt;
}

} // namespace quorvel::test
