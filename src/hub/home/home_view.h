#pragma once

#include "hub/home/home_model.h"
#include "platform/color_scheme.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace quorvel {

class HistoryListView;
class ThumbnailCache;

// The Home page: the greeting with the week's counts, the banner of missing permissions,
// the Send-list card, the six tiles and the searchable history. It draws its model and
// forwards the clicks; it polls the permissions only while it is on screen.
class HomeView final : public QWidget {
    Q_OBJECT
public:
    HomeView(HomeModel* model, ThumbnailCache& thumbnails, ColorScheme scheme, QWidget* parent = nullptr);
    ~HomeView() override;

    HomeModel& model() const { return *homeModel; }
    QLineEdit* searchField() const { return search; }
    HistoryListView* historyList() const { return list; }
    QScrollArea* scrollArea() const { return scroller; }
    // The texts of the history block that stand instead of the list.
    QLabel* historyNote() const { return note; }
    QLabel* noMatchNote() const { return noMatch; }
    QWidget* topPart() const { return top; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildTop();
    void refreshHistory();

    HomeModel* homeModel;
    ColorScheme scheme;
    QScrollArea* scroller;
    QVBoxLayout* column;
    QPointer<QWidget> top;
    QWidget* searchRow;
    QLineEdit* search;
    QLabel* note;
    QLabel* noMatch;
    HistoryListView* list;
};

} // namespace quorvel
