#include "hub/tinted_label.h"

#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace quorvel {

namespace {

constexpr PaintColor problemRed{qRgb(192, 38, 38), qRgb(255, 105, 97)};

} // namespace

TintedLabel::TintedLabel(const QString& text, const QFont& font, PaintColor colour, QWidget* parent)
    : QLabel(text, parent)
    , colour(colour)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    applyColour();
}

void TintedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyColour();
}

void TintedLabel::applyColour()
{
    const QColor wanted = colour.in(this);
    if (palette().color(QPalette::WindowText) == wanted)
        return; // setting the same palette again would announce a change again
    QPalette tinted = palette();
    tinted.setColor(QPalette::WindowText, wanted);
    setPalette(tinted);
}

TintedSymbol::TintedSymbol(const QString& name, qreal pointSize, QFont::Weight weight, PaintColor colour,
                           QWidget* parent)
    : QWidget(parent)
    , symbol(name)
    , pointSize(pointSize)
    , weight(weight)
    , colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize TintedSymbol::sizeHint() const
{
    const int side = int(std::ceil(pointSize * 1.3));
    return {side, side};
}

void TintedSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, symbol, QRectF(rect()), pointSize, weight, colour.in(this));
}

TintedLabel* problemLabel(const QString& text)
{
    auto* label = new TintedLabel(text, systemFont(12), problemRed);
    label->setWordWrap(true);
    return label;
}

} // namespace quorvel
