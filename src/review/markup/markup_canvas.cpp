#include "review/markup/markup_canvas.h"

#include "review/markup/mark_drawing.h"
#include "review/markup/markup_model.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

MarkupCanvas::MarkupCanvas(MarkupModel& model, QWidget* parent)
    : QWidget(parent)
    , model(&model)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&model, &MarkupModel::changed, this, &MarkupCanvas::followModel);
    followModel();
}

void MarkupCanvas::followModel()
{
    if (!model)
        return;
    setCursor(model->tool() == Mark::Kind::text ? Qt::IBeamCursor : Qt::CrossCursor);
    update();
}

void MarkupCanvas::paintEvent(QPaintEvent*)
{
    if (!model)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), model->image());
    QList<Mark> shown = model->marks();
    if (model->draft())
        shown.append(*model->draft());
    drawMarks(painter, shown, width(), height());
}

QPointF MarkupCanvas::normalised(const QMouseEvent& event) const
{
    return MarkupModel::normalisedPoint(event.position(), size());
}

void MarkupCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!model || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    model->mouseDown(normalised(*event));
}

void MarkupCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!model || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    model->mouseDragged(normalised(*event));
}

void MarkupCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!model || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    model->mouseUp(normalised(*event));
}

} // namespace quorvel
