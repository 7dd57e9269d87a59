#include "capture/selector/region_frame.h"

#include "panels/panel/window_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <utility>

namespace quorvel {

namespace {

const QColor frameRed(255, 59, 48);

// Paints the dimmed screen around a hole ringed in red.
class DimmedView final : public QWidget {
public:
    explicit DimmedView(const QRectF& hole)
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
        // The hole is kept bottom-left; the window is top-left.
        return QRectF(hole.x(), rect().height() - hole.y() - hole.height(), hole.width(), hole.height());
    }

    QRectF hole;
};

// One side of the outline: solid red, the same with or without a compositing manager.
QWidget* outlineSide()
{
    auto* side = new QWidget;
    QPalette palette = side->palette();
    palette.setColor(QPalette::Window, frameRed);
    side->setPalette(palette);
    side->setAutoFillBackground(true);
    return side;
}

} // namespace

RegionFrameGeometry regionFrameGeometry(const QList<ScreenInfo>& screens, const QRectF& area)
{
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

QList<QRectF> outlineEdges(const QRectF& area)
{
    constexpr qreal gap = 1;
    constexpr qreal width = 2;
    const qreal reach = gap + width;
    return {QRectF(area.left() - reach, area.top() - reach, area.width() + 2 * reach, width),
            QRectF(area.left() - reach, area.bottom() + gap, area.width() + 2 * reach, width),
            QRectF(area.left() - reach, area.top() - gap, width, area.height() + 2 * gap),
            QRectF(area.right() + gap, area.top() - gap, width, area.height() + 2 * gap)};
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
    // Earlier windows are let go without being hidden first, as an owner opens each frame once.
    for (const QPointer<QWidget>& window : std::exchange(shown, {}))
        if (window)
            window->deleteLater();
    if (dimmed)
        openDimmed(regionFrameGeometry(screens.screens(), area));
    else
        openOutline(area);
}

void RegionFrame::openDimmed(const RegionFrameGeometry& geometry)
{
    QWidget* window = makeWindow(new DimmedView(geometry.hole), geometry.windowFrame);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->show();
}

void RegionFrame::openOutline(const QRectF& area)
{
    for (const QRectF& edge : outlineEdges(area))
        makeWindow(outlineSide(), edge)->show();
}

QWidget* RegionFrame::makeWindow(QWidget* window, const QRectF& frame)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowIdentifier(window, notCapturedIdentifier());
    window->setGeometry(toQtGlobal(frame, screens).toAlignedRect());
    shown.append(window);
    return window;
}

QList<QWidget*> RegionFrame::windows() const
{
    QList<QWidget*> open;
    for (const QPointer<QWidget>& window : shown)
        if (window)
            open.append(window);
    return open;
}

void RegionFrame::close()
{
    for (const QPointer<QWidget>& window : std::exchange(shown, {}))
        if (window)
            window->close();
}

} // namespace quorvel
