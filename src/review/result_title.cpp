#include "review/result_title.h"

#include "panels/typeface.h"
#include "review/result_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quorvel {

ResultTitle::ResultTitle(const QString& text, const QString& appName, const QImage& appIcon, QColor ink,
                         QWidget* parent)
    : QWidget(parent)
    , title(text)
    , rest(text)
    , ink(ink)
{
    if (!appIcon.isNull()) {
        if (const auto parts = splitAroundName(text, appName)) {
            before = parts->before;
            rest = QLatin1Char(' ') + parts->name + parts->after;
            icon = appIcon;
        }
    }
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

qreal ResultTitle::naturalWidth(qreal size) const
{
    const QFontMetricsF metrics(serifFont(size));
    return metrics.horizontalAdvance(before) + (icon.isNull() ? 0 : iconSize * size / fontSize) +
        metrics.horizontalAdvance(rest);
}

qreal ResultTitle::drawnSize() const
{
    const qreal natural = naturalWidth(fontSize);
    if (natural <= width() || natural <= 0)
        return fontSize;
    return std::max(fontSize * smallestScale, fontSize * width() / natural);
}

QSize ResultTitle::sizeHint() const
{
    const QFontMetricsF metrics(serifFont(fontSize));
    return {int(std::ceil(naturalWidth(fontSize))), int(std::ceil(std::max(metrics.height(), iconSize)))};
}

QSize ResultTitle::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ResultTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal size = drawnSize();
    const QFont font = serifFont(size);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(ink);
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();

    // Whatever does not fit at the smallest size is cut with an ellipsis at the end.
    qreal x = 0;
    const qreal limit = width();
    if (!icon.isNull()) {
        painter.drawText(QPointF(x, baseline), metrics.elidedText(before, Qt::ElideRight, limit - x));
        x += metrics.horizontalAdvance(before);
        const qreal side = iconSize * size / fontSize;
        if (x + side <= limit)
            painter.drawImage(QRectF(x, baseline + iconDrop - side, side, side), icon);
        x += side;
    }
    if (x < limit)
        painter.drawText(QPointF(x, baseline), metrics.elidedText(rest, Qt::ElideRight, limit - x));
}

} // namespace quorvel
