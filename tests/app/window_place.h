#pragma once

#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace quorvel::test {

// Writes where `widget` shows on screen ("x y width height") to `placeFile` once the window
// manager has placed its window, so that a test knows where to point.
inline void writePlaceWhenShown(QWidget* widget, const QString& placeFile)
{
    QTimer::singleShot(500, widget, [widget, placeFile] {
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        QSaveFile file(placeFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("%1 %2 %3 %4")
                           .arg(at.x())
                           .arg(at.y())
                           .arg(widget->width())
                           .arg(widget->height())
                           .toLatin1());
            file.commit();
        }
    });
}

// The place a helper wrote with `writePlaceWhenShown`, once it has.
inline std::optional<QRect> readPlace(const QString& placeFile)
{
    QFile file(placeFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> parts = file.readAll().split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

} // namespace quorvel::test
