#include "model/payloads/payload_icons.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

constexpr int iconSize = 128;

// A sheet with its top right corner folded, within `sheet`.
void drawPage(QPainter& painter, const QRectF& sheet)
{
    const qreal fold = sheet.width() * 0.28;
    QPainterPath page;
    page.moveTo(sheet.topLeft());
    page.lineTo(sheet.right() - fold, sheet.top());
    page.lineTo(sheet.right(), sheet.top() + fold);
    page.lineTo(sheet.bottomRight());
    page.lineTo(sheet.bottomLeft());
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x8a, 0x8a, 0x8e), 3));
    painter.setBrush(QColor(0xfb, 0xfb, 0xfa));
    painter.drawPath(page);

    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    painter.setBrush(QColor(0xdc, 0xdc, 0xdf));
    painter.drawPath(corner);
}

QImage drawnIcon(int pages)
{
    QImage icon(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal step = 10;
    const QRectF front(24 + step * (pages - 1) / 2, 12 + step * (pages - 1) / 2, 76, 100);
    for (int page = pages - 1; page >= 0; --page)
        drawPage(painter, front.translated(-step * page, -step * page));
    return icon;
}

} // namespace

QImage fileIcon(const QStringList& paths)
{
    if (paths.size() == 1) {
        const QIcon themed = QAbstractFileIconProvider().icon(QFileInfo(paths.first()));
        if (!themed.isNull())
            return themed.pixmap(iconSize, iconSize).toImage();
        return drawnIcon(1);
    }
    return drawnIcon(2);
}

} // namespace quorvel
