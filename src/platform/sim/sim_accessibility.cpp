#include "sim_accessibility.h"

#include <QMutexLocker>

namespace quorvel::sim {

class SimAccessibility::Handle final : public AXElement::Handle {
public:
    Handle(const SimAccessibility* owner, int node)
        : owner(owner)
        , node(node)
    {
    }

    bool sameElement(const AXElement::Handle& other) const override
    {
        const auto* theirs = dynamic_cast<const Handle*>(&other);
        return theirs && theirs->owner == owner && theirs->node == node;
    }

    const SimAccessibility* const owner;
    const int node;
};

SimAccessibility::SimAccessibility(const Permissions& permissions)
    : permissions(permissions)
{
}

bool SimAccessibility::isProcessTrusted() const
{
    return permissions.isGranted(Permissions::Pane::accessibility);
}

AXElement SimAccessibility::applicationElement(qint32 processIdentifier)
{
    QMutexLocker locker(&mutex);
    // Like the system, a fresh element each time: its time-out is the caller's own.
    return elementFor(applicationNode(processIdentifier));
}

std::optional<AXValue> SimAccessibility::attribute(const AXElement& element, const QString& name)
{
    if (!isProcessTrusted())
        return std::nullopt;
    QMutexLocker locker(&mutex);
    const int node = nodeOf(element);
    if (node < 0 || !answersInTime(element, node))
        return std::nullopt;
    return storedLocked(element, name);
}

bool SimAccessibility::setAttribute(const AXElement& element, const QString& name, const AXValue& value)
{
    if (!isProcessTrusted())
        return false;
    QMutexLocker locker(&mutex);
    const int node = nodeOf(element);
    if (node < 0 || !answersInTime(element, node))
        return false;
    const auto converted = toStored(value);
    if (!converted)
        return false;
    nodes[node].attributes.insert(name, *converted);
    return true;
}

void SimAccessibility::setResponseTime(qint32 processIdentifier, std::chrono::milliseconds responseTime)
{
    QMutexLocker locker(&mutex);
    responseTimes.insert(processIdentifier, responseTime);
}

AXElement SimAccessibility::addWindow(qint32 processIdentifier, const QString& title, const QRectF& frame)
{
    QMutexLocker locker(&mutex);
    const int application = applicationNode(processIdentifier);
    const int window = int(nodes.size());
    Node node;
    node.processIdentifier = processIdentifier;
    node.attributes = {
        {QStringLiteral("AXRole"), QStringLiteral("AXWindow")},
        {QStringLiteral("AXSubrole"), QStringLiteral("AXStandardWindow")},
        {QStringLiteral("AXMinimized"), false},
        {QStringLiteral("AXTitle"), title},
        {QStringLiteral("AXPosition"), frame.topLeft()},
        {QStringLiteral("AXSize"), frame.size()},
        {QStringLiteral("AXParent"), NodeRef{application}},
    };
    nodes.append(node);
    auto& attributes = nodes[application].attributes;
    auto windows = std::get<QList<NodeRef>>(attributes.value(QStringLiteral("AXWindows"), QList<NodeRef>{}));
    windows.append(NodeRef{window});
    attributes.insert(QStringLiteral("AXWindows"), windows);
    return elementFor(window);
}

void SimAccessibility::script(const AXElement& element, const QString& name,
                              const std::optional<AXValue>& value)
{
    QMutexLocker locker(&mutex);
    const int node = nodeOf(element);
    Q_ASSERT_X(node >= 0, "SimAccessibility::script", "not an element of this desktop");
    if (!value) {
        nodes[node].attributes.remove(name);
        return;
    }
    const auto converted = toStored(*value);
    Q_ASSERT_X(converted, "SimAccessibility::script", "refers to an element of another desktop");
    nodes[node].attributes.insert(name, *converted);
}

std::optional<AXValue> SimAccessibility::stored(const AXElement& element, const QString& name) const
{
    QMutexLocker locker(&mutex);
    return storedLocked(element, name);
}

int SimAccessibility::nodeOf(const AXElement& element) const
{
    const auto* handle = dynamic_cast<const Handle*>(element.handle());
    return handle && handle->owner == this ? handle->node : -1;
}

int SimAccessibility::applicationNode(qint32 processIdentifier)
{
    if (const auto found = applicationNodes.constFind(processIdentifier); found != applicationNodes.cend())
        return *found;
    Node node;
    node.processIdentifier = processIdentifier;
    node.attributes.insert(QStringLiteral("AXRole"), QStringLiteral("AXApplication"));
    nodes.append(node);
    const int id = int(nodes.size()) - 1;
    applicationNodes.insert(processIdentifier, id);
    return id;
}

bool SimAccessibility::answersInTime(const AXElement& element, int node) const
{
    const auto responseTime =
        responseTimes.value(nodes[node].processIdentifier, std::chrono::milliseconds::zero());
    return responseTime <= messagingTimeout(element);
}

std::optional<SimAccessibility::StoredValue> SimAccessibility::toStored(const AXValue& value) const
{
    return std::visit(
        [this](const auto& plain) -> std::optional<StoredValue> {
            using T = std::decay_t<decltype(plain)>;
            if constexpr (std::is_same_v<T, AXElement>) {
                const int node = nodeOf(plain);
                return node < 0 ? std::nullopt : std::optional<StoredValue>(NodeRef{node});
            } else if constexpr (std::is_same_v<T, QList<AXElement>>) {
                QList<NodeRef> refs;
                for (const auto& each : plain) {
                    const int node = nodeOf(each);
                    if (node < 0)
                        return std::nullopt;
                    refs.append(NodeRef{node});
                }
                return refs;
            } else {
                return StoredValue(plain);
            }
        },
        value);
}

AXValue SimAccessibility::toValue(const StoredValue& value) const
{
    return std::visit(
        [this](const auto& plain) -> AXValue {
            using T = std::decay_t<decltype(plain)>;
            if constexpr (std::is_same_v<T, NodeRef>) {
                return elementFor(plain.id);
            } else if constexpr (std::is_same_v<T, QList<NodeRef>>) {
                QList<AXElement> elements;
                for (const auto& ref : plain)
                    elements.append(elementFor(ref.id));
                return elements;
            } else {
                return plain;
            }
        },
        value);
}

AXElement SimAccessibility::elementFor(int node) const
{
    return AXElement(std::make_shared<Handle>(this, node));
}

std::optional<AXValue> SimAccessibility::storedLocked(const AXElement& element, const QString& name) const
{
    const int node = nodeOf(element);
    if (node < 0)
        return std::nullopt;
    const auto found = nodes[node].attributes.constFind(name);
    if (found == nodes[node].attributes.cend())
        return std::nullopt;
    return toValue(*found);
}

} // namespace quorvel::sim
