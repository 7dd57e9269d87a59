#include "panels/dropdown/dropdown.h"

#include "panels/measured_text.h"

#include <QFontMetricsF>

namespace quorvel {

namespace {

constexpr qreal titleSize = 13;
// Room for an icon or symbol and its spacing.
constexpr qreal leadRoom = 23;
// Two gaps, the least flexible space, the chevron and a little air.
constexpr qreal chevronRoom = 34;

} // namespace

qreal dropdownLabelWidth(const QList<DropdownRow>& rows, const QString& placeholder, qreal maxWidth,
                         std::optional<qreal> width)
{
    if (width)
        return *width;
    qreal widest = measuredTextWidth(placeholder, titleSize, QFont::DemiBold);
    bool withLead = false;
    for (const DropdownRow& row : rows) {
        widest = std::max(widest, measuredTextWidth(row.title, titleSize, QFont::DemiBold));
        withLead = withLead || row.hasIcon() || row.hasSymbol();
    }
    return std::min(widest + (withLead ? leadRoom : 0) + chevronRoom, maxWidth);
}

DropdownMenuButton::DropdownMenuButton(DropdownList& list, Screens& screens, const QString& title, QList<Entry> entries,
                                       QWidget* parent)
    : DropdownControl(list, screens, parent)
    , entries(std::move(entries))
{
    setText(title);
}

QList<DropdownRow> DropdownMenuButton::listRows() const
{
    QList<DropdownRow> rows;
    for (const Entry& entry : entries)
        rows.append({entry.title});
    return rows;
}

void DropdownMenuButton::rowChosen(int index)
{
    if (index >= 0 && index < entries.size() && entries.at(index).run)
        entries.at(index).run();
}

QSizeF DropdownMenuButton::labelSize() const
{
    const QSizeF title = StyledButton::labelSize();
    return {title.width() + lineExtras(false, false), title.height()};
}

void DropdownMenuButton::paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look)
{
    paintLine(painter, area, look, nullptr, text());
}

} // namespace quorvel
