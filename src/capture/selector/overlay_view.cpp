#include "capture/selector/overlay_view.h"

#include "capture/selector/region_selector.h"
#include "capture/selector/selector_cursors.h"
#include "capture/selector/shaded_picture.h"
#include "model/localized_text.h"
#include "panels/typeface.h"
#include "platform/key_codes.h"
#include "platform/linux/x11/x11_window_shade.h"
#include "platform/memory_pages.h"
#include "platform/qt_key_events.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {

namespace {

constexpr quint32 escapeKey = 53;
constexpr quint32 sKey = 1;
constexpr quint32 spaceKey = 49;
constexpr int hintWarmUpHeight = 64;
constexpr quint64 heldModifiers = keyFlag::shift | keyFlag::control | keyFlag::option | keyFlag::command;

QColor black(qreal alpha)
{
    QColor color(0, 0, 0);
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

QPointF sizeLabelOrigin(const QRectF& local, const QSizeF& label, const QSizeF& bounds)
{
    qreal y = local.bottom() + 6;
    if (bounds.height() < y + label.height() + 6)
        y = local.bottom() - label.height() - 12;
    const qreal x = std::min(bounds.width() - label.width() - 16, std::max(4.0, local.left()));
    return {x, y};
}

QString sizeLabelText(const QSizeF& points, qreal pixelScale)
{
    return localizedFormat(
        QStringLiteral("%@ × %@"),
        {QString::number(qint64(points.width() * pixelScale)), QString::number(qint64(points.height() * pixelScale))});
}

OverlayView::OverlayView(RegionSelector& selector, const QRectF& screenFrame, OverlayKind kind)
    : owner(&selector)
    , frame(screenFrame)
    , madeAs(kind)
{
    // Every paint covers the whole view, so the toolkit need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TranslucentBackground, !kind.opaque);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(areaCursor());
}

void OverlayView::readyToShow()
{
    ensurePolished();
    create();
    if (QBackingStore* buffer = backingStore()) {
        if (buffer->size() != size())
            buffer->resize(size());
        // Each page of a new buffer costs a fault on its first write: all are mapped here at
        // once instead, not one by one by the first paint.
        if (QPaintDevice* device = buffer->paintDevice(); device && device->devType() == QInternal::Image) {
            auto* image = static_cast<QImage*>(device);
            mapPagesNow(image->bits(), size_t(image->sizeInBytes()), FirstUse::writing);
        }
    }
    // The hint line's first drawing loads its fonts and symbols.
    if (hint && !hint->isEmpty()) {
        QImage scratch(width(), hintWarmUpHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing);
        drawHintLine(
            painter, hintWarmUpHeight, *hint, [](QRectF) {}, width(), 0, look);
    }
}

void OverlayView::showShaded()
{
    show();
    // Showing asks for a whole repaint later as well, which under X arrives after the window's
    // exposure has already painted it all: a second full-screen frame for nothing, and one
    // more blend of the whole screen for a compositing manager. Taken now, it only marks what
    // the exposure paints anyway.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateLater);
    // The frozen picture was taken a moment ago: it is what the window covers.
    if (backdrop && madeAs.opaque && !selection)
        if (const QWindow* window = windowHandle())
            shadeWhatTheWindowCovers(*window, shade);
}

QPointF OverlayView::globalPoint(QPointF local) const
{
    return {frame.x() + local.x(), frame.y() + height() - local.y()};
}

void OverlayView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QSizeF bounds = size();
    const qreal h = bounds.height();
    const QColor shadeColor = black(std::max(0.004, shade));
    std::optional<QRectF> local;
    std::optional<QRectF> hole;
    if (selection && selection->intersects(frame)) {
        local = selection->translated(-frame.topLeft());
        hole = QRectF(local->x(), h - local->y() - local->height(), local->width(), local->height());
    }
    if (!shadeBackdropInOnePass(painter, event->region(), hole, shadeColor))
        paintBackdropAndShade(painter, hole, shadeColor);

    if (hole) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(accent, 2));
        painter.drawRect(hole->adjusted(-1, -1, 1, 1));
        painter.restore();

        const QFont font = systemFont(12, QFont::Medium);
        const QFontMetricsF metrics(font);
        const QString text = sizeLabelText(local->size(), pixelScale);
        const QSizeF label(metrics.horizontalAdvance(text), metrics.height());
        const QPointF origin = sizeLabelOrigin(*local, label, bounds);
        painter.setRenderHint(QPainter::Antialiasing);
        drawRaisedPanel(painter, h, QRectF(origin, QSizeF(label.width() + 14, label.height() + 6)), 6, look);
        painter.setFont(font);
        painter.setPen(look.ink);
        painter.drawText(QPointF(origin.x() + 7, h - (origin.y() + 3) - metrics.descent()), text);
    }
    placeHintLine(painter);
}

bool OverlayView::shadeBackdropInOnePass(QPainter& painter, const QRegion& exposed, const std::optional<QRectF>& hole,
                                         const QColor& shadeColor) const
{
    // Only where the window's buffer is an opaque image that the frozen picture fits pixel
    // for pixel, as an X server without a compositing manager gives both.
    if (!backdrop || backdrop->format() != QImage::Format_RGB32 || backdrop->size() != size())
        return false;
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* buffer = static_cast<QImage*>(device);
    const QTransform toBuffer = painter.deviceTransform();
    const QPoint offset(int(toBuffer.dx()), int(toBuffer.dy()));
    if (buffer->format() != QImage::Format_RGB32 || toBuffer.type() > QTransform::TxTranslate ||
        QPointF(offset) != QPointF(toBuffer.dx(), toBuffer.dy()))
        return false;
    const QRect cut = hole ? hole->toRect() : QRect();
    const QRect shown = rect().intersected(buffer->rect().translated(-offset));
    for (const QRect& area : exposed)
        if (const QRect part = area.intersected(shown); !part.isEmpty())
            shadePicture(*buffer, offset, *backdrop, part, cut, shadeColor.alpha(), black(0.004).alpha());
    return true;
}

void OverlayView::paintBackdropAndShade(QPainter& painter, const std::optional<QRectF>& hole,
                                        const QColor& shadeColor) const
{
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (backdrop)
        painter.drawImage(bounds, *backdrop);
    else
        painter.fillRect(rect(), madeAs.opaque ? Qt::black : Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!hole) {
        painter.fillRect(rect(), shadeColor);
        return;
    }
    QPainterPath shaded;
    shaded.setFillRule(Qt::OddEvenFill);
    shaded.addRect(bounds);
    shaded.addRect(*hole);
    painter.fillPath(shaded, shadeColor);
    painter.fillRect(*hole, black(0.004));
}

void OverlayView::placeHintLine(QPainter& painter)
{
    soundChip.reset();
    cancelChip.reset();
    if (!hint || hint->isEmpty() || !owner || !frame.contains(owner->pointerLocation()))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    cancelChip = drawHintLine(
        painter, height(), *hint, [this](QRectF rect) { soundChip = rect; }, width(), 36, look);
}

void OverlayView::mousePressEvent(QMouseEvent* event)
{
    if (!owner)
        return;
    if (event->button() == Qt::RightButton)
        owner->cancel();
    else if (event->button() == Qt::LeftButton)
        owner->beginDrag(globalPoint(event->position()));
}

void OverlayView::mouseMoveEvent(QMouseEvent* event)
{
    if (!owner)
        return;
    if (event->buttons() & Qt::LeftButton)
        owner->continueDrag(globalPoint(event->position()));
    else
        owner->hoverWindow(globalPoint(event->position()));
}

void OverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!owner || event->button() != Qt::LeftButton)
        return;
    // The pointer may have moved since the last motion event: the drag ends where the
    // button went up.
    owner->continueDrag(globalPoint(event->position()));
    owner->endDrag();
}

void OverlayView::enterEvent(QEnterEvent*)
{
    if (owner)
        setCursor(owner->inWindowMode() ? windowCursor() : areaCursor());
}

void OverlayView::focusInEvent(QFocusEvent*) { }

void OverlayView::keyPressEvent(QKeyEvent* event)
{
    if (!owner)
        return;
    if (event->key() == Qt::Key_Alt) {
        owner->optionChanged(true);
        return;
    }
    const auto press = keyPressOf(*event);
    if (!press) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (press->keyCode == escapeKey) {
        owner->cancel();
    } else if (press->keyCode == sKey && !(press->flags & heldModifiers)) {
        owner->cycleSound();
    } else if (press->keyCode == spaceKey) {
        if (!event->isAutoRepeat())
            owner->spaceDown();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void OverlayView::keyReleaseEvent(QKeyEvent* event)
{
    if (!owner || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Alt)
        owner->optionChanged(false);
    else if (event->key() == Qt::Key_Space)
        owner->spaceUp();
    else
        QWidget::keyReleaseEvent(event);
}

} // namespace quorvel
