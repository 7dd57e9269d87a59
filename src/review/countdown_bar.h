#pragma once

#include "review/countdown_clock.h"

#include <QWidget>

namespace quorvel {

// The thin bar along the bottom of a message that shrinks as its lifetime runs out. It
// lies over the whole message, lets every click through, and pauses its clock while the
// pointer is over the message.
class CountdownBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal height = 3;

    CountdownBar(Scheduler& scheduler, double lifetime, double shownFor, std::function<void()> onEnd, QWidget* message);

    CountdownClock& clock() { return countdown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CountdownClock countdown;
    double lifetime;
    double shownFor;
    std::function<void()> onEnd;
    bool started = false;
};

} // namespace quorvel
