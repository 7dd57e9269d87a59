#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace quorvel {

// A panel's local key monitor: sees the keys of every widget in its panel before they do,
// and only those. The panel's keys are its own: no shortcut of the application takes them.
class PanelKeyMonitor final : public QObject {
public:
    // True when the key was taken.
    using KeyDown = std::function<bool(const QKeyEvent&)>;

    PanelKeyMonitor(QWidget* panel, KeyDown keyDown);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QPointer<QWidget> panel;
    KeyDown keyDown;
};

} // namespace quorvel
