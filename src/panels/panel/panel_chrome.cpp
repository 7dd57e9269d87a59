#include "panels/panel/panel_chrome.h"

#include "panels/paint.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int padding = 16;
constexpr qreal cornerRadius = 10;
constexpr qreal borderWidth = 1;

} // namespace

PanelChrome::PanelChrome(QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
}

void PanelChrome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, Paint::surface.in(this));
    // Stroked half a line in, so the whole line lies inside the card's edge.
    const qreal inset = borderWidth / 2;
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                        cornerRadius - inset);
    painter.strokePath(edge, QPen(Paint::line.in(this), borderWidth));
}

} // namespace quorvel
