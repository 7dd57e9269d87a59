#pragma once

#include "platform/color_scheme.h"
#include "services/updates/update_panel_model.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace quorvel {

class CloseButton;
class ResultTitle;
class StyledButton;
class TipCenter;

// The update's progress: a 6-point capsule whose fill never gets narrower than it is high.
class UpdateProgressBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 6;

    explicit UpdateProgressBar(QWidget* parent = nullptr);

    double fraction() const { return value; }
    void setFraction(double fraction);
    // The fill's width in the bar's current width.
    qreal fillWidth() const;

    QSize sizeHint() const override { return {320, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value = 0;
};

// The update panel's content: header, progress bar and buttons of the model's stage.
class UpdatePanelView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 320;

    struct Services {
        TipCenter& tips;
        QIcon appIcon;
        ColorScheme scheme = ColorScheme::light;
        // Opens the release notes in the user's browser.
        std::function<void(const QUrl& url)> openUrl;
    };

    UpdatePanelView(UpdatePanelModel& model, Services services, QWidget* parent = nullptr);

    QString titleText() const;
    QString subtitleText() const;
    // None while the stage has no bar.
    UpdateProgressBar* progressBar() const;
    // The button of that kind while the stage shows it, else none.
    StyledButton* button(UpdatePanelModel::Button kind) const;
    CloseButton* closeButton() const { return close; }

private:
    void refresh();

    UpdatePanelModel& model;
    Services services;
    QLabel* icon;
    QWidget* header;
    QVBoxLayout* titleColumn = nullptr;
    ResultTitle* title = nullptr;
    QLabel* subtitle;
    CloseButton* close;
    UpdateProgressBar* bar;
    QWidget* notesRow;
    QHBoxLayout* notesLayout;
    QWidget* buttonRow;
    QHBoxLayout* buttonLayout;
    QList<std::pair<UpdatePanelModel::Button, StyledButton*>> buttons;
};

} // namespace quorvel
