#include "panels/dropdown/dropdown_control.h"

#include "model/localized_text.h"
#include "panels/agent_icon.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/paint.h"
#include "panels/panel/screen_anchor.h"
#include "panels/symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

namespace quorvel {

namespace {

constexpr qreal controlSpacing = 7;
constexpr qreal leadWidth = 16;
constexpr qreal chevronSize = 10;
constexpr qreal leastGap = 4;

} // namespace

DropdownControl::DropdownControl(DropdownList& list, Screens& screens, QWidget* parent)
    : StyledButton(QuietButton{}, QString(), parent)
    , list(list)
    , screens(screens)
{
    offerTraits();
    setAccessibleDescription(localizedText(QStringLiteral("Opens a list")));
    connect(this, &QAbstractButton::clicked, this, &DropdownControl::openList);
}

void DropdownControl::openList()
{
    if (!isEnabled())
        return;
    const std::optional<QRectF> anchor = screenRectOf(this, screens);
    if (!anchor)
        return;
    list.open(listRows(), selectedRow(), *anchor, window(), [control = QPointer(this)](int index) {
        if (control)
            control->rowChosen(index);
    });
}

qreal DropdownControl::lineExtras(bool withLead, bool withSpace)
{
    return (withLead ? leadWidth + controlSpacing : 0) + controlSpacing + (withSpace ? leastGap + controlSpacing : 0) +
        chevronSize;
}

void DropdownControl::paintLine(QPainter& painter, const QRectF& area, const ButtonLook& look, const DropdownRow* lead,
                                const QString& title)
{
    qreal x = area.left();
    if (lead && (lead->hasIcon() || lead->hasSymbol())) {
        const QRectF column(x, area.center().y() - leadWidth / 2, leadWidth, leadWidth);
        if (lead->hasIcon())
            AgentIcon::draw(painter, lead->icon, column);
        else
            drawSymbol(painter, lead->symbol, column, 13, QFont::Normal, look.label);
        x += leadWidth + controlSpacing;
    }
    const QRectF chevron(area.right() - chevronSize, area.top(), chevronSize, area.height());
    drawSymbol(painter, u"chevron.down", chevron, chevronSize, QFont::DemiBold, Paint::mutedInk.in(this));

    const qreal titleWidth = std::max<qreal>(chevron.left() - controlSpacing - x, 0);
    const QString shown = QFontMetricsF(look.font).elidedText(title, Qt::ElideRight, titleWidth);
    painter.setFont(look.font);
    painter.setPen(look.label);
    painter.drawText(QRectF(x, area.top(), titleWidth, area.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace quorvel
