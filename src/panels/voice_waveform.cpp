#include "panels/voice_waveform.h"

#include "panels/accessibility.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr qreal barWidth = 2;
constexpr qreal barGap = 2;

} // namespace

QList<QRectF> waveformBars(const QList<float>& levels, int bars, qreal height)
{
    const qsizetype shown = std::min<qsizetype>(std::max(bars, 0), levels.size());
    QList<QRectF> result;
    for (qsizetype index = 0; index < shown; ++index) {
        const qreal level = levels[levels.size() - shown + index];
        const qreal barHeight = std::max(level * height, barWidth);
        result.append(QRectF(qreal(index) * (barWidth + barGap), (height - barHeight) / 2, barWidth, barHeight));
    }
    return result;
}

VoiceWaveform::VoiceWaveform(int bars, QColor color, qreal height, QWidget* parent)
    : QWidget(parent)
    , bars(std::max(bars, 0))
    , color(color)
    , height(height)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hideFromAccessibility(this);
}

void VoiceWaveform::setLevels(QList<float> newLevels)
{
    levels = std::move(newLevels);
    updateGeometry();
    update();
}

QSize VoiceWaveform::sizeHint() const
{
    const QList<QRectF> shown = currentBars();
    const qreal width = shown.isEmpty() ? 0 : shown.last().right();
    return QSizeF(width, height).toSize();
}

void VoiceWaveform::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QList<QRectF> shown = currentBars();
    const qreal rowWidth = shown.isEmpty() ? 0 : shown.last().right();
    const QPointF offset((width() - rowWidth) / 2, (QWidget::height() - height) / 2);
    for (const QRectF& bar : shown)
        painter.drawRoundedRect(bar.translated(offset), barWidth / 2, barWidth / 2);
}

} // namespace quorvel
