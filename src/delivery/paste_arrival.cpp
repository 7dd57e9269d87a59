#include "delivery/paste_arrival.h"

#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

std::optional<QString> focusedText(Accessibility& accessibility, qint32 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, 200ms);
    const auto focused = accessibility.attribute(application, QStringLiteral("AXFocusedUIElement"));
    const auto* field = focused ? std::get_if<AXElement>(&*focused) : nullptr;
    if (!field)
        return std::nullopt;
    Accessibility::setMessagingTimeout(*field, 200ms);
    const auto value = accessibility.attribute(*field, QStringLiteral("AXValue"));
    const auto* text = value ? std::get_if<QString>(&*value) : nullptr;
    return text ? std::optional<QString>(*text) : std::nullopt;
}

} // namespace

BoxContents readBoxContents(Accessibility& accessibility, AttachmentWatch& watch, qint32 processIdentifier)
{
    return {focusedText(accessibility, processIdentifier), watch.snapshot(processIdentifier)};
}

std::optional<bool> pasteArrived(const BoxContents& before, const BoxContents& after)
{
    if (before.attachments && after.attachments &&
        after.attachments->buttons.size() > before.attachments->buttons.size())
        return true;
    if (!before.text || !after.text)
        return std::nullopt;
    return *before.text != *after.text;
}

} // namespace quorvel
