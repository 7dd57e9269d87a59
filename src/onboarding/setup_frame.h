#pragma once

#include "onboarding/onboarding_step.h"
#include "panels/controls/hover_button.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

class OnboardingModel;
class StyledButton;

// The progress row of the visible steps: one capsule per step, the current one wider,
// the ones reached so far filled.
struct ProgressRow {
    struct Capsule {
        qreal width;
        bool reached;
    };
    QList<Capsule> capsules;
    int position = 0; // of the current step among the visible ones; 0 when it is not there
    QString label; // "Step 2 of 5", for assistive technology

    static constexpr qreal height = 4;
    static constexpr qreal spacing = 5;
    static constexpr qreal currentWidth = 22;
    static constexpr qreal otherWidth = 12;
};

ProgressRow progressRow(const QList<OnboardingStep>& visibleSteps, OnboardingStep current);

class Progress final : public QWidget {
    Q_OBJECT
public:
    explicit Progress(const OnboardingModel& model, QWidget* parent = nullptr);

    const ProgressRow& row() const { return shown; }
    // Reads the visible steps again.
    void refresh();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const OnboardingModel& model;
    ProgressRow shown;
};

// The quiet buttons of the frame: only their text, at 60 % until the pointer is over them,
// on a wash that reaches `washReach` points past the text on the column's side.
class BackStyleButton final : public HoverButton {
    Q_OBJECT
public:
    static constexpr qreal washReach = 10;

    BackStyleButton(const QString& title, bool trailing, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    bool trailing;
};

// The frame of every step: on the left the logo, the step's title and subtitle, its own
// content and the row of Back, progress and next; on the right its picture on a field of
// colour. The frame moves the model; a step never does.
class Split final : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        QString titlePlain; // the headline's texts, localised already
        QString titleSelected;
        QString titleAfter;
        QString subtitle; // localised already
        QString nextTitle;
        bool nextQuiet = false;
        bool nextEnabled = true;
        std::function<void()> nextAction; // none: the model's next step
        QColor field;
        QWidget* left = nullptr; // taken over
        QWidget* art = nullptr; // taken over
    };

    static constexpr int columnWidth = 500;
    static constexpr int columnSide = 44;
    static constexpr int columnBottom = 28;
    static constexpr int artPadding = 14;
    static constexpr int nextMinimumWidth = 168;
    static constexpr int nextMinimumHeight = 44;
    static constexpr int backWidth = 76;

    Split(OnboardingModel& model, Fields fields, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setNextEnabled(bool enabled);
    void setNextQuiet(bool quiet);
    void setNextTitle(const QString& title);

    QAbstractButton* backButton() const { return back; }
    // The one next button shown now, primary or quiet.
    QAbstractButton* nextButton() const;
    Progress* progress() const { return progressRow; }
    QWidget* leftArea() const { return leftClip; }

protected:
    // Return presses the primary next button while it is enabled.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pressNext();

    OnboardingModel& model;
    Fields fields;
    QLabel* subtitle;
    QWidget* leftClip;
    QAbstractButton* back;
    Progress* progressRow;
    StyledButton* primaryNext;
    QWidget* primaryPlace;
    BackStyleButton* quietNext;
};

} // namespace quorvel
