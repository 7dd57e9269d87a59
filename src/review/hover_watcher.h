#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace quorvel {

// Reports the pointer entering and leaving a widget, children included, without taking
// any click: it only listens to the widget's events. Works while another application is
// active, which is the usual case for panels that never take the focus.
class HoverWatcher final : public QObject {
    Q_OBJECT
public:
    HoverWatcher(QWidget* watched, std::function<void(bool inside)> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(bool)> changed;
};

} // namespace quorvel
