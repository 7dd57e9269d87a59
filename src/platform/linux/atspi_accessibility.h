#pragma once

#include "platform/accessibility.h"
#include "platform/window_list.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <functional>
#include <memory>

namespace quorvel {

class AtspiCall;

// Other applications' accessibility through the desktop's accessibility bus (AT-SPI).
// Switches the bus's "enabled" status on when made, as assistive tools do, so that
// applications expose their trees. Elements are known by their bus name and object path;
// the AT-SPI roles, states and interfaces are read in the interface's own terms ("AXRole",
// "AXTitle", "AXPosition", "AXFocusedUIElement", …). Trusted while the bus is reachable.
// Every message waits at most the element's messaging time-out.
class AtspiAccessibility final : public Accessibility {
public:
    // Brings the window of this number to the front; false when it could not.
    using WindowRaiser = std::function<bool(quint32 windowNumber)>;

    // `windows` finds the application under a point for the desktop-wide hit test and the
    // window that "AXRaise" raises; `pixelsPerPoint` turns the applications' pixels into
    // points.
    AtspiAccessibility(const WindowList& windows, WindowRaiser raiseWindow, qreal pixelsPerPoint = 1.0);
    ~AtspiAccessibility() override;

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
    // The toolkits' bridges search their own trees for a state in one message.
    std::optional<QList<AXElement>> editableElements(const AXElement& root, int most) override;

    class Handle;

private:
    // The accessibility bus, joined again now and then while it cannot be reached.
    std::optional<QDBusConnection> bus() const;
    bool joinBus() const;
    // The bus name of the application with this process, asked of the registry when unknown.
    QString serviceOf(qint32 processIdentifier, std::chrono::milliseconds timeout);
    std::optional<qint32> processOf(const QString& service, std::chrono::milliseconds timeout);

    AtspiCall call(const AXElement& element);
    std::optional<AXElement> focusedElement(const AXElement& application);
    // The elements below `root` in the given state, in the order of the tree, at most `most`
    // of them; nothing when the application cannot search its tree.
    std::optional<QList<AXElement>> matchingState(const AXElement& root, uint state, int most);
    // A child of an application as the window it is, if it is one.
    std::optional<AXElement> asWindow(const AXElement& topLevel);
    QList<AXElement> windowsOf(const AXElement& application);
    std::optional<AXElement> activeWindow(const AXElement& application);
    std::optional<AXElement> childAt(const AXElement& element, QPointF point);
    std::optional<AXElement> deepestAt(const AXElement& start, QPointF point);
    std::optional<uint> roleOf(const AXElement& element);
    std::optional<AXValue> roleName(const AXElement& element);

    bool raise(const AXElement& window);

    const WindowList& windows;
    const WindowRaiser raiseWindow;
    const qreal pixelsPerPoint;
    mutable QMutex mutex;
    QString connectionName;
    mutable QMutex busMutex;
    mutable QDeadlineTimer nextJoin;
    QHash<qint32, QString> services;
    QHash<QString, qint32> processes;
};

} // namespace quorvel
