#pragma once

#include "platform/accessibility.h"
#include "platform/permissions.h"

#include <QHash>
#include <QMutex>
#include <QRectF>

namespace quorvel::sim {

// The accessibility trees of the simulated applications. The process is trusted while the
// desktop's accessibility permission is granted; untrusted, it reads nothing and sets
// nothing, as on a real desktop. An application answers each message after its response
// time; a message whose element waits less than that fails.
class SimAccessibility final : public Accessibility {
public:
    explicit SimAccessibility(const Permissions& permissions);

    bool isProcessTrusted() const override;
    AXElement applicationElement(qint32 processIdentifier) override;
    std::optional<AXValue> attribute(const AXElement& element, const QString& name) override;
    bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) override;

    // Scripting.
    void setResponseTime(qint32 processIdentifier, std::chrono::milliseconds responseTime);
    // Appends a window to the application's "AXWindows": a standard, not minimised
    // window with this title, position and size.
    AXElement addWindow(qint32 processIdentifier, const QString& title, const QRectF& frame);
    // Gives an element an attribute, or takes it away (no value), as its application would.
    void script(const AXElement& element, const QString& name, const std::optional<AXValue>& value);
    // An attribute as the element holds it, whatever the trust and response time.
    std::optional<AXValue> stored(const AXElement& element, const QString& name) const;

private:
    struct NodeRef {
        int id = -1;
    };
    using StoredValue = std::variant<bool, double, QString, QPointF, QSizeF, NodeRef, QList<NodeRef>>;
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

    const Permissions& permissions;
    mutable QMutex mutex;
    QList<Node> nodes;
    QHash<qint32, int> applicationNodes;
    QHash<qint32, std::chrono::milliseconds> responseTimes;
};

} // namespace quorvel::sim
