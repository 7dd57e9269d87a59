#include "sendlist/bar/bar_dropdown.h"

#include "panels/agent_icon.h"
#include "panels/controls/keycap.h"
#include "panels/panel/screen_anchor.h"
#include "panels/symbols.h"
#include "panels/typeface.h"
#include "sendlist/list_symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

constexpr qreal spacing = 7;
constexpr qreal iconSide = 16;
constexpr qreal chevronSize = 10;
constexpr qreal leastSpace = 4;
constexpr QMarginsF dropdownPadding(9, 6, 9, 6);

QFont titleFont()
{
    return systemFont(13, QFont::Medium);
}

KeycapFace numberCap(int number)
{
    return {QString::number(number), true, 10, std::nullopt};
}

} // namespace

BarDropdown::BarDropdown(BarDropdownFace face, const Screens& screens, std::function<void(std::optional<QRectF>)> open,
                         QWidget* parent)
    : StyledButton(FlatButton{Paint::surface, Paint::raised}, QString(), parent)
    , shown(std::move(face))
    , screens(screens)
{
    setAccessibleName(shown.title);
    connect(this, &QAbstractButton::clicked, this,
            [this, open = std::move(open)] { open(screenRectOf(this, this->screens)); });
}

void BarDropdown::setFace(BarDropdownFace face)
{
    shown = std::move(face);
    setAccessibleName(shown.title);
    updateGeometry();
    update();
}

QSizeF BarDropdown::labelSize() const
{
    qreal height = QFontMetricsF(titleFont()).height();
    if (shown.number)
        height = std::max(height, numberCap(*shown.number).naturalSize().height());
    return {shown.width, std::max(height, iconSide) + dropdownPadding.top() + dropdownPadding.bottom()};
}

void BarDropdown::paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    painter.setPen(QPen(Paint::line.in(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    const QRectF inner = area.marginsRemoved(dropdownPadding);
    const qreal middle = inner.center().y();
    qreal x = inner.left();
    if (shown.number) {
        const KeycapFace cap = numberCap(*shown.number);
        const QSizeF size = cap.naturalSize();
        cap.draw(painter, QPointF(x, middle - size.height() / 2), appearanceOf(this));
        x += size.width() + spacing;
    }
    const QRectF iconBox(x, middle - iconSide / 2, iconSide, iconSide);
    if (!shown.icon.isNull()) {
        AgentIcon::draw(painter, shown.icon, iconBox);
        x += iconSide + spacing;
    } else if (isListSymbol(shown.symbol)) {
        drawListSymbol(painter, shown.symbol, iconBox, 13, look.label);
        x += iconSide + spacing;
    }
    const QRectF chevron(inner.right() - chevronSize, inner.top(), chevronSize, inner.height());
    drawSymbol(painter, u"chevron.down", chevron, chevronSize, QFont::DemiBold, Paint::mutedInk.in(this));

    const QFont font = titleFont();
    const qreal titleWidth = std::max<qreal>(chevron.left() - leastSpace - x, 0);
    painter.setFont(font);
    painter.setPen(shown.lit ? Paint::lit.value() : look.label);
    painter.drawText(QRectF(x, inner.top(), titleWidth, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(shown.title, Qt::ElideRight, titleWidth));
    painter.restore();
}

} // namespace quorvel
