#include "panels/controls/focus_ring.h"

#include "panels/color_mix.h"
#include "panels/paint.h"
#include "panels/rounded.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace quorvel {

FocusRing::FocusRing(QWidget* control, std::function<QRectF()> shape, std::function<qreal()> radius)
    : QWidget(control->parentWidget())
    , control(control)
    , shape(std::move(shape))
    , radius(std::move(radius))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    follow();
}

void FocusRing::follow()
{
    if (!control)
        return;
    QWidget* host = control->parentWidget();
    if (!host) {
        hide();
        return;
    }
    if (parentWidget() != host)
        setParent(host);
    const QRectF ring = ringRect(shape()).translated(control->pos());
    setGeometry(ring.toAlignedRect().adjusted(-1, -1, 1, 1));
    setVisible(control->isVisible() && control->hasFocus());
    raise();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!control)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = ringRect(shape()).translated(control->pos() - pos());
    strokeInside(painter, ring, radius() + outset, 2, withAlpha(Paint::ink.in(control), 0.85));
}

} // namespace quorvel
