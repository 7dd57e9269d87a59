#include "review/markup/markup_render.h"

#include "capture/png_encoding.h"
#include "review/markup/mark_drawing.h"

#include <QPainter>

namespace quorvel {

std::optional<Payload> renderMarkedUp(const QImage& picture, const QList<Mark>& marks)
{
    if (picture.isNull())
        return std::nullopt;
    QImage canvas(picture.size(), QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    // Pixels, not points: the picture's own density must not scale the marks.
    canvas.setDevicePixelRatio(1);

    QList<Mark> drawn;
    for (const Mark& mark : marks)
        if (mark.kind != Mark::Kind::text || !mark.text.isEmpty())
            drawn.append(mark);
    {
        QPainter painter(&canvas);
        if (!painter.isActive())
            return std::nullopt;
        painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
        drawMarks(painter, drawn, picture.width(), picture.height());
    }
    const std::optional<QByteArray> png = encodePNG(canvas);
    if (!png)
        return std::nullopt;
    return Payload(Payload::Image{*png, QSizeF(picture.size()), std::nullopt});
}

} // namespace quorvel
