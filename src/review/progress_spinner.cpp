#include "review/progress_spinner.h"

#include "panels/paint.h"

#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {

constexpr int spinnerSteps = 12;
constexpr auto spinnerStepTime = std::chrono::milliseconds(80);

} // namespace

ProgressSpinner::ProgressSpinner(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , scheduler(scheduler)
{
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    turn();
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    tick.cancel();
    QWidget::hideEvent(event);
}

void ProgressSpinner::turn()
{
    tick.start(scheduler, spinnerStepTime, [this] {
        step = (step + 1) % spinnerSteps;
        update();
        turn();
    });
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Paint::mutedInk.in(this);
    const QPointF centre = QRectF(rect()).center();
    const qreal outer = std::min(width(), height()) / 2.0 - 1;
    for (int spoke = 0; spoke < spinnerSteps; ++spoke) {
        QColor color = ink;
        // The newest spoke is darkest; older ones fade.
        color.setAlphaF(0.2 + 0.8 * double((spoke - step + spinnerSteps) % spinnerSteps) / (spinnerSteps - 1));
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * M_PI * spoke / spinnerSteps;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * outer * 0.45, centre + direction * outer);
    }
}

} // namespace quorvel
