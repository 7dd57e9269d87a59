#include "platform/sim/sim_accessibility.h"

#include "platform/window_list.h"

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
    // An element has the focus while its application names it as focused.
    if (name == QLatin1String("AXFocused")) {
        const StoredValue named = nodes[applicationNode(nodes[node].processIdentifier)].attributes.value(
            QStringLiteral("AXFocusedUIElement"));
        if (const auto* focused = std::get_if<NodeRef>(&named))
            return AXValue(focused->id == node);
    }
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
    const bool focusRequest = name == QLatin1String("AXFocused") && value == AXValue(true);
    // An ignored request changes nothing, not even what the element says of itself.
    if (focusRequest && ignoringFocus.contains(node))
        return true;
    nodes[node].attributes.insert(name, *converted);
    if (focusRequest)
        focus(node);
    return true;
}

std::optional<AXValue> SimAccessibility::parameterizedAttribute(const AXElement& element, const QString& name,
                                                                const AXValue& parameter)
{
    if (!isProcessTrusted() || name != QLatin1String("AXBoundsForRange"))
        return std::nullopt;
    const auto* range = std::get_if<AXTextRange>(&parameter);
    QMutexLocker locker(&mutex);
    const int node = nodeOf(element);
    if (!range || node < 0 || !answersInTime(element, node))
        return std::nullopt;
    for (const auto& [scripted, bounds] : rangeBounds.value(node))
        if (scripted == *range)
            return AXValue(bounds);
    return std::nullopt;
}

bool SimAccessibility::performAction(const AXElement& element, const QString& action)
{
    if (!isProcessTrusted())
        return false;
    QMutexLocker locker(&mutex);
    const int node = nodeOf(element);
    if (node < 0 || !answersInTime(element, node))
        return false;
    if (action != QLatin1String("AXRaise")) {
        locker.unlock();
        return onAction && onAction(element, action);
    }
    if (!windowOrder.contains(node))
        return false;
    windowOrder.removeOne(node);
    windowOrder.prepend(node);
    return true;
}

AXElement SimAccessibility::systemWideElement()
{
    QMutexLocker locker(&mutex);
    if (systemWideNode < 0) {
        nodes.append(Node{});
        systemWideNode = int(nodes.size()) - 1;
    }
    return elementFor(systemWideNode);
}

std::optional<AXElement> SimAccessibility::elementAtPosition(const AXElement& root, QPointF point)
{
    if (!isProcessTrusted())
        return std::nullopt;
    QMutexLocker locker(&mutex);
    const int node = nodeOf(root);
    if (node < 0 || !answersInTime(root, node))
        return std::nullopt;
    int start = node;
    if (node == systemWideNode)
        start = windowAt(point, std::nullopt);
    else if (applicationNodes.value(nodes[node].processIdentifier, -1) == node)
        start = windowAt(point, nodes[node].processIdentifier);
    else if (const auto frame = frameOf(node); !frame || !boundsContain(*frame, point))
        start = -1;
    if (start < 0)
        return std::nullopt;
    return elementFor(deepestAt(start, point, true));
}

std::optional<qint32> SimAccessibility::processIdentifier(const AXElement& element)
{
    QMutexLocker locker(&mutex);
    const int node = nodeOf(element);
    if (node < 0 || node == systemWideNode)
        return std::nullopt;
    return nodes[node].processIdentifier;
}

std::optional<QList<AXElement>> SimAccessibility::editableElements(const AXElement& root, int most)
{
    if (!isProcessTrusted())
        return std::nullopt;
    QMutexLocker locker(&mutex);
    const int rootNode = nodeOf(root);
    if (rootNode < 0 || !answersInTime(root, rootNode) ||
        !answeringEditableQueries.contains(nodes[rootNode].processIdentifier))
        return std::nullopt;
    static const QStringList editableRoles = {QStringLiteral("AXTextArea"), QStringLiteral("AXTextField"),
                                              QStringLiteral("AXComboBox"), QStringLiteral("AXSearchField"),
                                              QStringLiteral("AXSecureTextField")};
    QList<AXElement> editable;
    QSet<int> seen{rootNode};
    QList<int> pending = childrenOf(rootNode);
    while (!pending.isEmpty() && editable.size() < most) {
        const int node = pending.takeLast();
        if (seen.contains(node))
            continue;
        seen.insert(node);
        const auto& attributes = nodes[node].attributes;
        const StoredValue roleValue = attributes.value(QStringLiteral("AXRole"));
        const auto* role = std::get_if<QString>(&roleValue);
        if ((role && editableRoles.contains(*role)) || attributes.contains(QStringLiteral("AXEditableAncestor")))
            editable.append(elementFor(node));
        pending.append(childrenOf(node));
    }
    return editable;
}

void SimAccessibility::answerEditableQueries(qint32 processIdentifier)
{
    QMutexLocker locker(&mutex);
    answeringEditableQueries.insert(processIdentifier);
}

AXElement SimAccessibility::addChild(const AXElement& parent, const QString& role, const QRectF& frame)
{
    QMutexLocker locker(&mutex);
    const int parentNode = nodeOf(parent);
    Q_ASSERT_X(parentNode >= 0, "SimAccessibility::addChild", "not an element of this desktop");
    Node child;
    child.processIdentifier = nodes[parentNode].processIdentifier;
    child.attributes = {
        {QStringLiteral("AXRole"), role},
        {QStringLiteral("AXParent"), NodeRef{parentNode}},
        {QStringLiteral("AXWindow"),
         windowOrder.contains(parentNode) ? StoredValue(NodeRef{parentNode})
                                          : nodes[parentNode].attributes.value(QStringLiteral("AXWindow"))},
    };
    if (!frame.isNull()) {
        child.attributes.insert(QStringLiteral("AXPosition"), frame.topLeft());
        child.attributes.insert(QStringLiteral("AXSize"), frame.size());
    }
    nodes.append(child);
    const int id = int(nodes.size()) - 1;
    auto& attributes = nodes[parentNode].attributes;
    auto children = std::get<QList<NodeRef>>(attributes.value(QStringLiteral("AXChildren"), QList<NodeRef>{}));
    children.append(NodeRef{id});
    attributes.insert(QStringLiteral("AXChildren"), children);
    return elementFor(id);
}

void SimAccessibility::answerHitTestsAsAWhole(const AXElement& element)
{
    QMutexLocker locker(&mutex);
    answeringAsAWhole.insert(nodeOf(element));
}

void SimAccessibility::ignoreFocusRequests(const AXElement& element)
{
    QMutexLocker locker(&mutex);
    ignoringFocus.insert(nodeOf(element));
}

void SimAccessibility::scriptBoundsForRange(const AXElement& element, AXTextRange range, const QRectF& bounds)
{
    QMutexLocker locker(&mutex);
    auto& scripted = rangeBounds[nodeOf(element)];
    scripted.removeIf([&](const auto& entry) { return entry.first == range; });
    scripted.append({range, bounds});
}

void SimAccessibility::click(QPointF point)
{
    QMutexLocker locker(&mutex);
    const int window = windowAt(point, std::nullopt);
    if (window < 0)
        return;
    nodes[applicationNode(nodes[window].processIdentifier)].attributes.insert(QStringLiteral("AXFocusedWindow"),
                                                                              NodeRef{window});
    focus(deepestAt(window, point));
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
    windowOrder.prepend(window);
    auto& attributes = nodes[application].attributes;
    auto windows = std::get<QList<NodeRef>>(attributes.value(QStringLiteral("AXWindows"), QList<NodeRef>{}));
    windows.append(NodeRef{window});
    attributes.insert(QStringLiteral("AXWindows"), windows);
    return elementFor(window);
}

void SimAccessibility::script(const AXElement& element, const QString& name, const std::optional<AXValue>& value)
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
    const auto responseTime = responseTimes.value(nodes[node].processIdentifier, std::chrono::milliseconds::zero());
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

std::optional<QRectF> SimAccessibility::frameOf(int node) const
{
    const auto& attributes = nodes[node].attributes;
    const auto position = attributes.value(QStringLiteral("AXPosition"));
    const auto size = attributes.value(QStringLiteral("AXSize"));
    const auto* topLeft = std::get_if<QPointF>(&position);
    const auto* extent = std::get_if<QSizeF>(&size);
    if (!topLeft || !extent)
        return std::nullopt;
    return QRectF(*topLeft, *extent);
}

QList<int> SimAccessibility::childrenOf(int node) const
{
    QList<int> children;
    const auto stored = nodes[node].attributes.value(QStringLiteral("AXChildren"));
    if (const auto* refs = std::get_if<QList<NodeRef>>(&stored))
        for (const NodeRef& ref : *refs)
            children.append(ref.id);
    return children;
}

int SimAccessibility::deepestAt(int node, QPointF point, bool asHitTest) const
{
    if (asHitTest && answeringAsAWhole.contains(node))
        return node;
    const QList<int> children = childrenOf(node);
    // Later children are drawn over earlier ones.
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        const auto frame = frameOf(*child);
        if (frame && boundsContain(*frame, point))
            return deepestAt(*child, point, asHitTest);
    }
    return node;
}

int SimAccessibility::windowAt(QPointF point, std::optional<qint32> processIdentifier) const
{
    for (const int window : windowOrder) {
        if (processIdentifier && nodes[window].processIdentifier != *processIdentifier)
            continue;
        if (nodes[window].attributes.value(QStringLiteral("AXMinimized")) == StoredValue(true))
            continue;
        if (const auto frame = frameOf(window); frame && boundsContain(*frame, point))
            return window;
    }
    return -1;
}

void SimAccessibility::focus(int node)
{
    nodes[applicationNode(nodes[node].processIdentifier)].attributes.insert(QStringLiteral("AXFocusedUIElement"),
                                                                            NodeRef{node});
}

} // namespace quorvel::sim
