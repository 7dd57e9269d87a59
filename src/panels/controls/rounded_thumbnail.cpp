#include "panels/controls/rounded_thumbnail.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

constexpr qreal thumbnailCornerRadius = 5;

} // namespace

RoundedThumbnail::RoundedThumbnail(QImage image, QSize size)
    : image(std::move(image))
{
    setFixedSize(size);
}

void RoundedThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), thumbnailCornerRadius, thumbnailCornerRadius);
    painter.setClipPath(clip);
    const QSizeF covering = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(QPointF((width() - covering.width()) / 2, (height() - covering.height()) / 2), covering),
                      image);
}

} // namespace quorvel
