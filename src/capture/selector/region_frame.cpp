#include "capture/selector/region_frame.h"

#include "panels/panel/window_marks.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

const QColor frameRed(255, 59, 48);
// How far an outline's window reaches beyond the area on each side.
constexpr qreal outlineMargin = 3;

// Paints the frame: the outline along its edges, or the dimming around a hole ringed in red.
class OutlineView final : public QWidget {
public:
    explicit OutlineView(std::optional<QRectF> hole)
        : hole(hole)
    {
    }

protected:
    // Only the ring and the dimming are the window's: where nothing composites it, a clear
    // pixel would show black over the very area it marks.
    void resizeEvent(QResizeEvent* event) override
    {
        setMask(QRegion(rect()) - clearArea().toAlignedRect());
        QWidget::resizeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRectF bounds = rect();
        if (!hole) {
            painter.setPen(QPen(frameRed, 2));
            painter.drawRect(bounds.adjusted(1, 1, -1, -1));
            return;
        }
        const QRectF cut = clearArea();
        QPainterPath dimmed;
        dimmed.setFillRule(Qt::OddEvenFill);
        dimmed.addRect(bounds);
        dimmed.addRect(cut);
        painter.fillPath(dimmed, QColor(0, 0, 0, qRound(0.38 * 255)));
        painter.setPen(QPen(frameRed, 2));
        painter.drawRect(cut.adjusted(-2, -2, 2, 2));
    }

private:
    // The area marked, in the window's own top-left coordinates.
    QRectF clearArea() const
    {
        const QRectF bounds = rect();
        if (!hole)
            return bounds.adjusted(outlineMargin, outlineMargin, -outlineMargin, -outlineMargin);
        // The hole is kept bottom-left; the window is top-left.
        return QRectF(hole->x(), bounds.height() - hole->y() - hole->height(), hole->width(), hole->height());
    }

    std::optional<QRectF> hole;
};

} // namespace

RegionFrameGeometry regionFrameGeometry(const QList<ScreenInfo>& screens, bool dimmed, const QRectF& area)
{
    if (!dimmed)
        return {area.adjusted(-outlineMargin, -outlineMargin, outlineMargin, outlineMargin), std::nullopt};
    std::optional<QRectF> screen;
    for (const ScreenInfo& info : screens) {
        if (info.frame.intersects(area)) {
            screen = info.frame;
            break;
        }
    }
    if (!screen && !screens.isEmpty())
        screen = screens.first().frame;
    const QRectF frame = screen.value_or(area);
    return {frame, QRectF(area.x() - frame.x(), area.y() - frame.y(), area.width(), area.height())};
}

RegionFrame::RegionFrame(const Screens& screens)
    : screens(screens)
{
}

RegionFrame::~RegionFrame()
{
    close();
}

void RegionFrame::open(bool dimmed, const QRectF& area)
{
    const RegionFrameGeometry geometry = regionFrameGeometry(screens.screens(), dimmed, area);
    auto* window = new OutlineView(geometry.hole);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowIdentifier(window, notCapturedIdentifier());
    window->setGeometry(toQtGlobal(geometry.windowFrame, screens).toAlignedRect());
    window->show();
    // An earlier window is let go without being hidden first, as an owner opens each frame once.
    if (shown)
        shown->deleteLater();
    shown = window;
}

void RegionFrame::close()
{
    if (shown)
        shown->close();
    shown = nullptr;
}

} // namespace quorvel
