#pragma once

#include "onboarding/setup_style.h"
#include "platform/scheduler.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QPainter;

namespace quorvel {

// The phases of the paste loop, in the order they play.
enum class PastePhase { idle, dragging, captured, landed, clearing };

// The measures of the picture, in points from its top-left corner, y down.
struct PasteLoopValues {
    qreal width = 420;
    QRectF screen{10, 24, 400, 250}; // where the pictured screen is drawn
    QRectF pick{22, 62, 196, 122}; // the area picked, relative to the screen
    qreal boxBottom = 452; // the bottom edge of the mock message box
    qreal thumbWidth = 96; // the picked piece once it sits in the box

    qreal thumbnailHeight() const { return thumbWidth * pick.height() / pick.width(); }
    // Room for the piece: padding, the thumbnail, a gap, the 22-point row, padding.
    qreal landedBoxHeight() const { return thumbnailHeight() + 12 + 10 + 22 + 12; }
    QSizeF size() const { return {width, boxBottom + 40}; }
};

// Everything of the picture that one phase decides; the view draws it and animates from
// one to the next.
struct PasteLoopScene {
    QRectF selection;
    qreal selectionFill = 0.1; // ruby opacity
    qreal selectionOpacity = 0;
    QPointF pointerCentre;
    qreal pointerOpacity = 0;
    QRectF box;
    qreal boxLit = 0; // 0: faint ink border and dim send button; 1: ruby border, solid button
    qreal notSentOpacity = 0;
    QPointF pieceCentre;
    qreal pieceScale = 1;
    qreal pieceRadius = 2;
    qreal pieceBorder = 0; // ink opacity of the piece's border
    qreal pieceShadow = 0; // ink opacity of its shadow
    qreal pieceOpacity = 0;

    // The caption above the box rises with it.
    QPointF boxCaption(const PasteLoopValues& values) const { return {values.screen.left() + 2, box.top() - 22}; }

    static PasteLoopScene between(const PasteLoopScene& from, const PasteLoopScene& to, qreal progress);
    // Where the parts that move are drawn: a frame of the motion repaints only this, as the
    // scene was and as it is.
    QRectF movingArea(const PasteLoopValues& values) const;
};

PasteLoopScene pasteLoopScene(const PasteLoopValues& values, PastePhase phase);

// What never moves (the screen, its picture and shadow, the captions but the box's) drawn
// once at that pixel density: each frame of the motion then fills only what moves.
QPixmap pasteLoopStillParts(const PasteLoopValues& values, qreal density);
// One frame of the picture: the still parts, then the scene's moving parts over them.
void paintPasteLoopScene(QPainter& painter, const PasteLoopValues& values, const PasteLoopScene& scene,
                         const QPixmap& stillParts);

// Plays the phases on a loop of 4.9 s through the scheduler, or sits still in the landed
// phase with reduce motion or when asked to. Destroying it stops the loop at once.
class PasteLoopPlayer final : public QObject {
    Q_OBJECT
public:
    PasteLoopPlayer(Scheduler& scheduler, bool still, QObject* parent = nullptr);

    PastePhase phase() const { return current; }
    bool isRunning() const { return wait.isActive(); }
    // Ends the loop where it stands, as when the picture leaves the screen.
    void stop() { wait.cancel(); }
    // Plays again from the first phase, unless it sits still or plays already.
    void resume();

Q_SIGNALS:
    // The animation to change with; none for a change without one.
    void phaseChanged(quorvel::PastePhase phase, const std::optional<quorvel::SetupAnimation>& animation);

private:
    void enter(PastePhase phase, std::optional<SetupAnimation> animation, std::chrono::milliseconds hold,
               std::function<void()> then);
    void playFromIdle();

    Scheduler& scheduler;
    bool still;
    PastePhase current = PastePhase::idle;
    ScopedTimer wait;
};

// The wordless picture of the welcome step: an area of a pictured screen is picked,
// captured and lands in an agent's message box, where it waits, not sent.
class PasteLoop final : public QWidget {
    Q_OBJECT
public:
    PasteLoop(Scheduler& scheduler, bool still, bool reduceMotion, QWidget* parent = nullptr);

    const PasteLoopPlayer& player() const { return loopPlayer; }
    const PasteLoopScene& shownScene() const { return shown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The loop plays only while the picture is on screen: a hidden setup window wakes for nothing.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void show(PastePhase phase, const std::optional<SetupAnimation>& animation);

    PasteLoopValues values;
    QPixmap stillParts; // at the window's pixel density
    PasteLoopPlayer loopPlayer;
    PasteLoopScene from;
    PasteLoopScene to;
    PasteLoopScene shown;
    QVariantAnimation transition;
};

// The picture of a screen that the setup's pictures show; loaded once.
const QImage& practiceScreenPicture();

} // namespace quorvel
