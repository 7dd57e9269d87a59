#pragma once

#include "model/settings/look_choices.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace quorvel {

class Preferences;

// Where the parts of the look preview go, for a screen of the given size.
struct LookPreviewLayout {
    static constexpr qreal aspectRatio = 1.6; // width to height
    static constexpr qreal badgeInset = 8;

    QRectF screen;
    QRectF selection; // the area that stays undimmed, framed in the accent
    QRectF badge;

    // The screen fitted at the aspect ratio and centred in `bounds`; the badge of
    // `badgeSize` at `corner`, `badgeInset` in from its edges (centred for the bottom centre).
    static LookPreviewLayout of(const QRectF& bounds, PanelCorner corner, const QSizeF& badgeSize);
};

// A small copy of the practice screen that follows the selection colour, the dimming and
// the corner where panels appear, so a choice shows at once. It draws what the settings
// hold each time it paints.
class LookPreview final : public QWidget {
    Q_OBJECT
public:
    explicit LookPreview(Preferences& preferences, QWidget* parent = nullptr);

    static QString badgeText();
    // The badge's size: its text at 10 points, medium, padded 10 left and right and 6 above and below.
    static QSizeF badgeSize();
    LookPreviewLayout currentLayout() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& screenPicture(const QSize& size) const;

    Preferences& preferences;
    mutable QImage picture; // the practice screen at the last size drawn
};

} // namespace quorvel
