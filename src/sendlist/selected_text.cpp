#include "sendlist/selected_text.h"

#include "delivery/ax_readers.h"

namespace quorvel {

namespace {

constexpr std::chrono::milliseconds answerWithin{250};

} // namespace

std::optional<QString> focusedSelectedText(Accessibility& accessibility,
                                           const std::optional<RunningApplication>& application)
{
    const AXElement root = application ? accessibility.applicationElement(application->processIdentifier)
                                       : accessibility.systemWideElement();
    Accessibility::setMessagingTimeout(root, answerWithin);
    const auto focused = axElementAttribute(accessibility, root, QStringLiteral("AXFocusedUIElement"));
    if (!focused)
        return std::nullopt;
    Accessibility::setMessagingTimeout(*focused, answerWithin);
    const auto text = axStringAttribute(accessibility, *focused, QStringLiteral("AXSelectedText"));
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace quorvel
