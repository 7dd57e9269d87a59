#pragma once

#include "hub/settings/line_text.h"
#include "model/settings/raw_value.h"
#include "panels/dropdown/dropdown.h"

#include <QHBoxLayout>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace quorvel {

class DropdownList;
class Screens;
class StyledButton;
class SwitchRow;

// What a page needs to open the selectors of its rows.
struct DropdownHost {
    DropdownList& list;
    Screens& screens;
};

// The row forms of the settings pages. Texts are shown as given: the caller translates.

// A switch labelled by a title and an optional detail; `write` runs only for the user's
// own changes, never when the row shows a value.
SwitchRow* switchRow(const QString& title, const QString& detail, bool on, std::function<void(bool)> write);

// A title, a flexible space and the row's controls, centred vertically.
QWidget* controlRow(QWidget* label, const QList<QWidget*>& controls);

// A quiet button of default size.
StyledButton* quietButton(const QString& title);

// A title and a selector over every case of `Enum`, in declaration order, each titled by
// `title(case)`.
template <typename Enum>
QWidget* choiceRow(const DropdownHost& host, const QString& label, Enum current, std::function<void(Enum)> choose,
                   Dropdown<Enum>** made = nullptr);

// The label of a choice row: a title only.
LineText* rowTitle(const QString& title);

template <typename Enum>
QWidget* choiceRow(const DropdownHost& host, const QString& label, Enum current, std::function<void(Enum)> choose,
                   Dropdown<Enum>** made)
{
    QList<DropdownItem<Enum>> items;
    for (const Enum option : allCases<Enum>())
        items.append({option, DropdownRow{title(option)}});
    typename Dropdown<Enum>::Options options;
    options.label = label;
    options.maxWidth = 300;
    auto* dropdown = new Dropdown<Enum>(host.list, host.screens, std::move(items), current, std::move(options));
    dropdown->setOnChoose(std::move(choose));
    if (made)
        *made = dropdown;
    return controlRow(rowTitle(label), {dropdown});
}

} // namespace quorvel
