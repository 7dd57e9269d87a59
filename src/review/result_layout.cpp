#include "review/result_layout.h"

#include <numeric>

namespace quorvel {

namespace {

// The button that closes a row is primary, except "Undo", which never urges itself.
ResultButtons::Style lastButtonStyle(const QString& title)
{
    return title == QLatin1String("Undo") ? ResultButtons::Style::quiet : ResultButtons::Style::primary;
}

qreal rowWidth(qreal lead, const QList<qreal>& buttons, qreal spacing)
{
    const qreal sum = std::accumulate(buttons.begin(), buttons.end(), 0.0);
    const qsizetype items = buttons.size() + (lead > 0 ? 1 : 0);
    return lead + sum + spacing * qreal(std::max<qsizetype>(0, items - 1));
}

} // namespace

ResultButtons resultButtons(bool isProblem, const QList<QString>& actionTitles)
{
    ResultButtons buttons;
    if (!isProblem && actionTitles.size() == 1) {
        buttons.header = ResultButtons::Placed{0, lastButtonStyle(actionTitles.first())};
        return buttons;
    }
    if (!isProblem && actionTitles.isEmpty())
        return buttons;
    buttons.dismiss = isProblem;
    for (int index = 0; index < actionTitles.size(); ++index) {
        const bool last = index == actionTitles.size() - 1;
        buttons.row.append({index, last ? lastButtonStyle(actionTitles[index]) : ResultButtons::Style::quiet});
    }
    return buttons;
}

MoveArrangement moveArrangement(const MoveRowWidths& widths, qreal available, qreal spacing)
{
    if (rowWidth(widths.label, widths.named, spacing) <= available)
        return MoveArrangement::labelAndNames;
    if (rowWidth(widths.label, widths.iconOnly, spacing) <= available)
        return MoveArrangement::labelAndIcons;
    return MoveArrangement::iconsOnly;
}

std::optional<TitleAroundName> splitAroundName(const QString& title, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    const qsizetype at = title.indexOf(name, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    return TitleAroundName{title.left(at), name, title.mid(at + name.size())};
}

} // namespace quorvel
