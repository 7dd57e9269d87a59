#pragma once

#include "platform/accessibility.h"
#include "platform/permissions.h"

#include <QHash>
#include <QMutex>
#include <QRectF>
#include <QSet>
#include <functional>

namespace quorvel::sim {

// The accessibility trees of the simulated applications. The process is trusted while the
// desktop's accessibility permission is granted; untrusted, it reads nothing and sets
// nothing, as on a real desktop. An application answers each message after its response
// time; a message whose element waits less than that fails. Windows stack in the order
// they were added, the latest in front, until "AXRaise" brings one forward; hit tests find
// the frontmost window under a point and in it the deepest element whose frame holds it.
class SimAccessibility final : public Accessibility {
public:
    explicit SimAccessibility(const Permissions& permissions);

    bool isProcessTrusted() const override;
    AXElement applicationElement(qint32 processIdentifier) override;
    std::optional<AXValue> attribute(const AXElement& element, const QString& name) override;
    bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) override;
    std::optional<AXValue> parameterizedAttribute(const AXElement& element, const QString& name,
                                                  const AXValue& parameter) override;
    bool performAction(const AXElement& element, const QString& action) override;
    AXElement systemWideElement() override;
    std::optional<AXElement> elementAtPosition(const AXElement& root, QPointF point) override;
    std::optional<qint32> processIdentifier(const AXElement& element) override;
    // Answered only for applications switched on by `answerEditableQueries`.
    std::optional<QList<AXElement>> editableElements(const AXElement& root, int most) override;

    // Scripting.
    void setResponseTime(qint32 processIdentifier, std::chrono::milliseconds responseTime);
    // The application names its editable elements in one message, as most toolkits' bridges
    // do: the text roles and whatever has an "AXEditableAncestor".
    void answerEditableQueries(qint32 processIdentifier);
    // Appends a window to the application's "AXWindows": a standard, not minimised
    // window with this title, position and size.
    AXElement addWindow(qint32 processIdentifier, const QString& title, const QRectF& frame);
    // Appends a child with this role to the element's "AXChildren"; it gets its parent, its
    // window and, when `frame` is not null, a position and a size.
    AXElement addChild(const AXElement& parent, const QString& role, const QRectF& frame = {});
    // Hit tests inside the element answer the element itself, as a page that cannot tell
    // which of its fields lies under a point does; clicks still reach what lies there.
    void answerHitTestsAsAWhole(const AXElement& element);
    // The element keeps accepting "AXFocused" but the focus stays where it was, as some
    // applications' controls do.
    void ignoreFocusRequests(const AXElement& element);
    // The answer of "AXBoundsForRange" for this range of the element's text.
    void scriptBoundsForRange(const AXElement& element, AXTextRange range, const QRectF& bounds);
    // A click at `point`, as the desktop delivers it: the frontmost window there comes to
    // the front of its application's focus and the element hit takes the focus.
    void click(QPointF point);
    // Gives an element an attribute, or takes it away (no value), as its application would.
    void script(const AXElement& element, const QString& name, const std::optional<AXValue>& value);
    // An attribute as the element holds it, whatever the trust and response time.
    std::optional<AXValue> stored(const AXElement& element, const QString& name) const;
    // Answers every action but "AXRaise" as the element's application would: what it does
    // and whether it took it. Without it nothing takes them.
    std::function<bool(const AXElement& element, const QString& action)> onAction;

private:
    struct NodeRef {
        int id = -1;
        bool operator==(const NodeRef&) const = default;
    };
    using StoredValue =
        std::variant<bool, double, QString, QPointF, QSizeF, QRectF, AXTextRange, NodeRef, QList<NodeRef>>;
    struct Node {
        qint32 processIdentifier = -1;
        QHash<QString, StoredValue> attributes;
    };
    class Handle;

    // All with the lock held.
    int nodeOf(const AXElement& element) const;
    int applicationNode(qint32 processIdentifier);
    bool answersInTime(const AXElement& element, int node) const;
    std::optional<StoredValue> toStored(const AXValue& value) const;
    AXValue toValue(const StoredValue& value) const;
    AXElement elementFor(int node) const;
    std::optional<AXValue> storedLocked(const AXElement& element, const QString& name) const;
    std::optional<QRectF> frameOf(int node) const;
    QList<int> childrenOf(int node) const;
    // `asHitTest`: stops at an element that answers hit tests as a whole.
    int deepestAt(int node, QPointF point, bool asHitTest = false) const;
    int windowAt(QPointF point, std::optional<qint32> processIdentifier) const;
    void focus(int node);

    const Permissions& permissions;
    mutable QMutex mutex;
    QList<Node> nodes;
    QHash<qint32, int> applicationNodes;
    QHash<qint32, std::chrono::milliseconds> responseTimes;
    QSet<qint32> answeringEditableQueries;
    QList<int> windowOrder; // front first
    QSet<int> ignoringFocus;
    QSet<int> answeringAsAWhole;
    QHash<int, QList<std::pair<AXTextRange, QRectF>>> rangeBounds;
    int systemWideNode = -1;
};

} // namespace quorvel::sim
