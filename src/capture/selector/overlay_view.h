#pragma once

#include "capture/selector/selector_hint.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorvel {

class RegionSelector;

// What an overlay window is made as; a window of one kind cannot become the other without
// being made anew.
struct OverlayKind {
    // Ignores the pointer and the keyboard: the selection tap drives the selector.
    bool passive = false;
    // Covered edge to edge by the frozen picture. A clear window needs a compositing
    // manager to show what lies behind it.
    bool opaque = false;

    bool operator==(const OverlayKind&) const = default;
};

// Where the selection's size label goes: above the selection, or inside under its top edge
// when there is no room above; kept within the view sideways. Bottom-left coordinates.
QPointF sizeLabelOrigin(const QRectF& local, const QSizeF& label, const QSizeF& bounds);
// The label's text: the size in pixels, truncated.
QString sizeLabelText(const QSizeF& points, qreal pixelScale);

// One screen's overlay while the area selector runs: it draws the frozen picture, the
// shade with the selection cut out, the size label and, under the pointer, the hint line,
// and hands every pointer and key event to the selector.
class OverlayView final : public QWidget {
public:
    OverlayView(RegionSelector& selector, const QRectF& screenFrame, OverlayKind kind = {});

    // Makes the window, its buffer and its hint line's fonts ready before it first shows.
    void readyToShow();
    // Shows the window. Over a frozen picture the shade is on screen at once: the window
    // system darkens the screen beneath while the first paint is still on its way.
    void showShaded();

    QRectF screenFrame() const { return frame; }
    OverlayKind kind() const { return madeAs; }
    std::optional<QRectF> cancelRect() const { return cancelChip; }
    std::optional<QRectF> soundRect() const { return soundChip; }

    std::optional<QRectF> selection;
    QColor accent;
    qreal pixelScale = 2;
    qreal shade = 0.32;
    std::optional<QImage> backdrop;
    std::optional<QList<HintPart>> hint;
    HintLook look = HintLook::forScheme(ColorScheme::light);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    // Nothing drawn depends on the focus: taking it, as every opening does, repaints nothing.
    void focusInEvent(QFocusEvent* event) override;

private:
    QPointF globalPoint(QPointF local) const;
    // The frozen picture with the shade over it written straight into the window's buffer,
    // in one pass over the exposed pixels; false where the buffer does not allow it.
    bool shadeBackdropInOnePass(QPainter& painter, const QRegion& exposed, const std::optional<QRectF>& hole,
                                const QColor& shadeColor) const;
    // The same drawn in layers: the picture (or a clear or black ground), then the shade.
    void paintBackdropAndShade(QPainter& painter, const std::optional<QRectF>& hole, const QColor& shadeColor) const;
    void placeHintLine(QPainter& painter);

    QPointer<RegionSelector> owner;
    QRectF frame;
    OverlayKind madeAs;
    std::optional<QRectF> cancelChip;
    std::optional<QRectF> soundChip;
};

} // namespace quorvel
