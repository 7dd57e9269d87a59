#pragma once

#include "panels/controls/accessible_button.h"
#include "panels/dropdown/dropdown_model.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace quorvel {

// One row of an open list: an optional divider above, then the checkmark column, the
// icon or symbol column and the title. The pointer entering it highlights it.
class DropdownRowButton final : public QAbstractButton, public AccessibleButton {
    Q_OBJECT
public:
    DropdownRowButton(DropdownModel& model, int index, bool iconColumn, QWidget* parent = nullptr);

    int index() const { return row; }
    QSize sizeHint() const override;
    // The width the row asks for to show its whole title.
    static qreal naturalWidth(const DropdownRow& row, bool iconColumn);

    bool isAccessiblySelected() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The divider above a row is no part of it: it neither highlights nor chooses.
    bool hitButton(const QPoint& position) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    qreal dividerHeight() const;
    void highlightUnder(QPointF position);

    QPointer<DropdownModel> model;
    int row;
    bool iconColumn;
};

// The rows of an open list on a rounded card. When the list is shorter than its rows it
// scrolls, keeping the highlighted row in view.
class DropdownListView final : public QWidget {
    Q_OBJECT
public:
    DropdownListView(DropdownModel& model, QSizeF size, bool scrolls, std::function<void(int)> onPick,
                     QWidget* parent = nullptr);

    // The width at which every row shows its whole title.
    static qreal naturalWidth(const QList<DropdownRow>& rows);

    QSize sizeHint() const override;
    QScrollArea* scrollArea() const { return scroller; }
    DropdownRowButton* rowButton(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scrollHighlightIntoView(bool centred);

    QPointer<DropdownModel> model;
    QSizeF size;
    QScrollArea* scroller = nullptr;
    QList<DropdownRowButton*> rows;
};

} // namespace quorvel
