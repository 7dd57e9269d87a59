#pragma once

#include "panels/dropdown/dropdown_row.h"
#include "platform/scheduler.h"

#include <QList>
#include <QObject>

#include <optional>

namespace quorvel {

// The state of one open popup list: its rows, the row of the current value, the
// highlighted row and the type-ahead search. The highlight, when set, always names an
// enabled row.
class DropdownModel : public QObject {
    Q_OBJECT
public:
    DropdownModel(QList<DropdownRow> rows, std::optional<int> selected, QObject* parent = nullptr);

    const QList<DropdownRow>& rows() const { return rowList; }
    std::optional<int> selected() const { return selectedRow; }
    std::optional<int> highlight() const { return highlighted; }

    // The pointer entering a row highlights it; a disabled or missing row is ignored.
    void highlightRow(int index);
    // Steps by +1 or -1 to the next enabled row; at either end the highlight stays.
    void move(int step);
    // The first enabled row, or with `last` the last one.
    void jumpToEnd(bool last);
    // Looks for a row by the typed characters; `now` is the scheduler's time. False when
    // the characters are empty or no enabled row matches.
    bool typeAhead(const QString& characters, Scheduler::Duration now);
    bool canChoose() const;

Q_SIGNALS:
    void highlightChanged();

private:
    bool isChoosable(int index) const;
    void setHighlight(std::optional<int> index);

    QList<DropdownRow> rowList;
    std::optional<int> selectedRow;
    std::optional<int> highlighted;
    QString typed; // already folded
    std::optional<Scheduler::Duration> typedAt;
};

// Folds a text for type-ahead matching: case- and accent-insensitive.
QString foldedForTypeAhead(const QString& text);

} // namespace quorvel
