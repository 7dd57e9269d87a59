#include "input/list_tap.h"

#include "platform/key_codes.h"
#include "platform/screens.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

namespace quorvel {

ListTap::ListTap(InputGrab& grabs, const Screens& screens)
    : grabs(grabs)
    , screens(screens)
{
}

ListTap::~ListTap()
{
    stop();
}

bool ListTap::start(QWidget* listPanel, KeyHandler keyHandler)
{
    stop();
    grab = grabs.grab(InputGrab::Cursor::unchanged, [this](const EventTaps::Event& event) { return handle(event); });
    if (!grab)
        return false;
    panel = listPanel;
    onKey = std::move(keyHandler);
    return true;
}

void ListTap::stop()
{
    if (grab)
        grabs.release(*grab);
    grab.reset();
    onKey = nullptr;
    panel.clear();
    pressedInside = false;
}

EventTaps::Verdict ListTap::handle(const EventTaps::Event& event)
{
    using Kind = EventTaps::EventKind;
    if (!panel || !onKey)
        return EventTaps::Verdict::pass;
    switch (event.kind) {
    case Kind::keyDown:
    case Kind::keyUp:
        // Such combinations belong to the active application.
        if (event.flags & (keyFlag::command | keyFlag::option | keyFlag::control))
            return EventTaps::Verdict::pass;
        if (event.kind == Kind::keyDown) {
            const KeyHandler handler = onKey; // the handler may stop the tap
            handler(event.keyCode, event.characters, (event.flags & keyFlag::shift) != 0);
        }
        return EventTaps::Verdict::swallow;
    case Kind::leftMouseDown:
    case Kind::leftMouseDragged:
    case Kind::leftMouseUp: {
        const QPointF point = flipped(event.location, screens.mainScreen().frame.height());
        if (event.kind == Kind::leftMouseDown)
            pressedInside = fromQtGlobal(QRectF(panel->frameGeometry()), screens).contains(point);
        // A press outside goes to whatever is under the pointer; the list's own
        // dismissal watches for it.
        if (!pressedInside)
            return EventTaps::Verdict::pass;
        sendToPanel(event.kind, point);
        if (event.kind == Kind::leftMouseUp)
            pressedInside = false;
        return EventTaps::Verdict::swallow;
    }
    default:
        return EventTaps::Verdict::pass;
    }
}

void ListTap::sendToPanel(EventTaps::EventKind kind, QPointF point)
{
    QWindow* window = panel->windowHandle();
    if (!window)
        return;
    const QPointF global = toQtGlobal(point, screens);
    const QPointF local = global - QPointF(window->geometry().topLeft());
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::LeftButton;
    if (kind == EventTaps::EventKind::leftMouseDown) {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
    } else if (kind == EventTaps::EventKind::leftMouseUp) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        buttons = Qt::NoButton;
    }
    // Through the panel's window, which hands it to the widget under the point and keeps
    // a press's widget until the release, as for a click of its own.
    QMouseEvent mouse(type, local, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &mouse);
}

} // namespace quorvel
