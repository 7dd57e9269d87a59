#pragma once

#include "panels/dropdown/dropdown_control.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// One choice of a selector: the value it stands for and how its row looks.
template <typename V> struct DropdownItem {
    V value;
    DropdownRow row;
};

// The width of a selector's label: its widest title (the placeholder included) with room
// for an icon when any item has one and for the chevron, at most `maxWidth`; or the fixed
// `width` when one is given.
qreal dropdownLabelWidth(const QList<DropdownRow>& rows, const QString& placeholder, qreal maxWidth,
                         std::optional<qreal> width);

// A selector bound to one value out of a list of items. It shows the current item (the
// first whose value equals the selection), or the placeholder when there is none, and
// opens the list of all items.
template <typename V> class Dropdown final : public DropdownControl {
public:
    struct Options {
        QString label; // what assistive technologies call it; not drawn
        QString placeholder; // shown when no item's value equals the selection
        qreal maxWidth = 240;
        std::optional<qreal> width = std::nullopt; // a fixed label width
    };

    Dropdown(DropdownList& list, Screens& screens, QList<DropdownItem<V>> items, V selection, Options options,
             QWidget* parent = nullptr)
        : DropdownControl(list, screens, parent)
        , items(std::move(items))
        , current(std::move(selection))
        , options(std::move(options))
    {
        setAccessibleName(this->options.label);
    }

    const V& selection() const { return current; }
    // The owner's side of the binding: a change that did not come from this control.
    void setSelection(V selection)
    {
        current = std::move(selection);
        update();
    }
    // Runs when the user chooses an item, after the selection took its value; also when
    // the item chosen is the current one.
    void setOnChoose(std::function<void(const V&)> action) { onChoose = std::move(action); }

    std::optional<int> currentIndex() const
    {
        for (int index = 0; index < items.size(); ++index)
            if (items.at(index).value == current)
                return index;
        return std::nullopt;
    }
    QString currentTitle() const
    {
        const std::optional<int> index = currentIndex();
        return index ? items.at(*index).row.title : options.placeholder;
    }
    qreal labelWidth() const
    {
        return dropdownLabelWidth(listRows(), options.placeholder, options.maxWidth, options.width);
    }

    QString accessibleValue() const override { return currentTitle(); }

protected:
    QList<DropdownRow> listRows() const override
    {
        QList<DropdownRow> rows;
        for (const DropdownItem<V>& item : items)
            rows.append(item.row);
        return rows;
    }
    std::optional<int> selectedRow() const override { return currentIndex(); }
    void rowChosen(int index) override
    {
        if (index < 0 || index >= items.size())
            return;
        setSelection(items.at(index).value);
        if (onChoose)
            onChoose(current);
    }

    QSizeF labelSize() const override { return {labelWidth(), StyledButton::labelSize().height()}; }
    void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look) override
    {
        const std::optional<int> index = currentIndex();
        paintLine(painter, area, look, index ? &items.at(*index).row : nullptr, currentTitle());
    }

private:
    QList<DropdownItem<V>> items;
    V current;
    Options options;
    std::function<void(const V&)> onChoose;
};

// A button whose list entries each run an action, as "Add a workflow ▾".
class DropdownMenuButton final : public DropdownControl {
    Q_OBJECT
public:
    struct Entry {
        QString title;
        std::function<void()> run;
    };

    DropdownMenuButton(DropdownList& list, Screens& screens, const QString& title, QList<Entry> entries,
                       QWidget* parent = nullptr);

protected:
    QList<DropdownRow> listRows() const override;
    std::optional<int> selectedRow() const override { return std::nullopt; }
    void rowChosen(int index) override;
    QSizeF labelSize() const override;
    void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook& look) override;

private:
    QList<Entry> entries;
};

} // namespace quorvel
