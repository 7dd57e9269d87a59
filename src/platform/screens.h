#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace quorvel {

// One display. Frames are in points with the origin at the bottom left of the main
// screen and y growing upwards, the convention of every placement algorithm.
struct ScreenInfo {
    QString name;
    QRectF frame;
    QRectF visibleFrame; // without the desktop's panels and docks
    qreal scale = 1.0; // device pixels per point

    bool operator==(const ScreenInfo&) const = default;
};

class Screens {
public:
    virtual ~Screens() = default;
    // The main screen first; never empty on a desktop.
    virtual QList<ScreenInfo> screens() const = 0;
    virtual QPointF mouseLocation() const = 0;

    ScreenInfo mainScreen() const;
};

// Mirrors between the two conventions, given the height of the main screen.
QPointF flipped(QPointF point, qreal mainScreenHeight);
QRectF flipped(const QRectF& rect, qreal mainScreenHeight);

// The one conversion between the bottom-left convention and Qt's global coordinates
// (origin at the top left of the main screen, y down). The flip is its own inverse.
QPointF toQtGlobal(QPointF point, const Screens& screens);
QRectF toQtGlobal(const QRectF& rect, const Screens& screens);
QPointF fromQtGlobal(QPointF point, const Screens& screens);
QRectF fromQtGlobal(const QRectF& rect, const Screens& screens);

} // namespace quorvel
