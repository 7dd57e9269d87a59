#include "hub/workflows/hub_symbol_button.h"

#include "hub/hub_symbols.h"
#include "panels/paint.h"
#include "panels/symbols.h"

#include <QPainter>

namespace quorvel {

HubSymbolButton::HubSymbolButton(ButtonStyle style, QString symbol, qreal symbolSize, const QString& accessibleName,
                                 const QString& toolTip, qreal frame, QWidget* parent)
    : StyledButton(std::move(style), QString(), parent)
    , symbolName(std::move(symbol))
    , symbolSize(symbolSize)
{
    setAccessibleName(accessibleName);
    setToolTip(toolTip);
    setFocusPolicy(Qt::TabFocus);
    if (frame > 0)
        setFixedSize(qRound(frame), qRound(frame));
}

QSizeF HubSymbolButton::labelSize() const
{
    return {symbolSize + 2, symbolSize + 2};
}

void HubSymbolButton::paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look)
{
    const QColor color = Paint::mutedInk.in(this);
    QColor faded = color;
    faded.setAlphaF(color.alphaF() * look.contentOpacity);
    const QRectF box(area.center() - QPointF(symbolSize, symbolSize) / 2, QSizeF(symbolSize, symbolSize));
    // The page symbols live with the main window; the arrows with the panel kit.
    if (isKnownSymbol(symbolName))
        drawSymbol(painter, symbolName, box, symbolSize, QFont::Medium, faded);
    else
        drawHubSymbol(painter, symbolName, box, symbolSize, faded);
}

} // namespace quorvel
