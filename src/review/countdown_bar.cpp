#include "review/countdown_bar.h"

#include "panels/paint.h"
#include "review/hover_watcher.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

CountdownBar::CountdownBar(Scheduler& scheduler, double lifetime, double shownFor, std::function<void()> onEnd,
                           QWidget* message)
    : QWidget(message)
    , countdown(scheduler)
    , lifetime(lifetime)
    , shownFor(shownFor)
    , onEnd(std::move(onEnd))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(message->rect());
    message->installEventFilter(this);
    new HoverWatcher(message, [this](bool inside) { countdown.setPaused(inside); });
    connect(&countdown, &CountdownClock::leftChanged, this, qOverload<>(&QWidget::update));
    raise();
}

bool CountdownBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void CountdownBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The clock is started once: a message shown again keeps counting where it stood.
    if (!started) {
        started = true;
        countdown.start(lifetime, shownFor, onEnd);
    }
}

void CountdownBar::hideEvent(QHideEvent* event)
{
    countdown.stop();
    QWidget::hideEvent(event);
}

void CountdownBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The message is a card with rounded corners; the bar keeps to its shape.
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    painter.setClipPath(card);
    QColor colour = Paint::mutedInk.in(this);
    colour.setAlphaF(0.45);
    painter.fillRect(QRectF(0, QWidget::height() - height, width() * countdown.left(), height), colour);
}

} // namespace quorvel
