#include "platform/accessibility.h"

namespace quorvel {

bool operator==(const AXElement& a, const AXElement& b)
{
    if (!a.shared || !b.shared)
        return a.shared == b.shared;
    return a.shared == b.shared || a.shared->sameElement(*b.shared);
}

void Accessibility::setMessagingTimeout(const AXElement& element, std::chrono::milliseconds timeout)
{
    if (element.handle())
        element.handle()->messagingTimeout.store(timeout.count());
}

std::chrono::milliseconds Accessibility::messagingTimeout(const AXElement& element)
{
    const auto stored = element.handle() ? element.handle()->messagingTimeout.load() : -1;
    return stored < 0 ? systemMessagingTimeout : std::chrono::milliseconds(stored);
}

bool Accessibility::isAttributeSettable(const AXElement&, const QString&)
{
    return false;
}

std::optional<QList<AXElement>> Accessibility::editableElements(const AXElement&, int)
{
    return std::nullopt;
}

} // namespace quorvel
