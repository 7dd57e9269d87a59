#pragma once

#include <QSaveFile>
#include <QTimer>
#include <QWidget>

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

} // namespace quorvel::test
