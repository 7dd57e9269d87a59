#include "panels/dropdown/dropdown_model.h"

#include <algorithm>
#include <chrono>

namespace quorvel {

namespace {

// Keys that come further apart than this start a new search; exactly this still continues.
constexpr Scheduler::Duration typeAheadPause = std::chrono::milliseconds(900);

} // namespace

QString foldedForTypeAhead(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            folded.append(character);
    }
    return folded.toCaseFolded();
}

DropdownModel::DropdownModel(QList<DropdownRow> rows, std::optional<int> selected, QObject* parent)
    : QObject(parent)
    , rowList(std::move(rows))
    , selectedRow(selected)
{
    if (selected && isChoosable(*selected))
        highlighted = selected;
    else
        jumpToEnd(false);
}

bool DropdownModel::isChoosable(int index) const
{
    return index >= 0 && index < rowList.size() && rowList.at(index).isEnabled;
}

void DropdownModel::setHighlight(std::optional<int> index)
{
    if (highlighted == index)
        return;
    highlighted = index;
    Q_EMIT highlightChanged();
}

void DropdownModel::highlightRow(int index)
{
    if (isChoosable(index))
        setHighlight(index);
}

void DropdownModel::move(int step)
{
    if (rowList.isEmpty())
        return;
    int index = highlighted ? *highlighted : (step > 0 ? -1 : int(rowList.size()));
    for (index += step; index >= 0 && index < rowList.size(); index += step) {
        if (rowList.at(index).isEnabled) {
            setHighlight(index);
            return;
        }
    }
}

void DropdownModel::jumpToEnd(bool last)
{
    const int count = int(rowList.size());
    for (int walked = 0; walked < count; ++walked) {
        const int index = last ? count - 1 - walked : walked;
        if (rowList.at(index).isEnabled) {
            setHighlight(index);
            return;
        }
    }
}

bool DropdownModel::typeAhead(const QString& characters, Scheduler::Duration now)
{
    if (!typedAt || now - *typedAt > typeAheadPause)
        typed.clear();
    typedAt = now;

    const QString key = foldedForTypeAhead(characters);
    if (key.isEmpty())
        return false;

    const bool repeatedLetter =
        !typed.isEmpty() && std::all_of(typed.cbegin(), typed.cend(), [&](QChar c) { return QString(c) == key; });
    typed.append(key);
    const QString search = repeatedLetter ? key : typed;

    QList<int> matches;
    for (int index = 0; index < rowList.size(); ++index) {
        const DropdownRow& row = rowList.at(index);
        if (row.isEnabled && foldedForTypeAhead(row.title).startsWith(search))
            matches.append(index);
    }
    if (matches.isEmpty())
        return false;

    if (repeatedLetter && highlighted) {
        const auto after = std::find_if(matches.cbegin(), matches.cend(), [&](int m) { return m > *highlighted; });
        setHighlight(after != matches.cend() ? *after : matches.first());
    } else {
        setHighlight(matches.first());
    }
    return true;
}

bool DropdownModel::canChoose() const
{
    return highlighted && isChoosable(*highlighted);
}

} // namespace quorvel
