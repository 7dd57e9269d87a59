#pragma once

#include "onboarding/setup_transition.h"

#include <QGraphicsEffect>
#include <QPointer>
#include <QWidget>

namespace quorvel {

// Draws a widget faded and scaled about its centre, as it comes or goes. The widget it is
// set on owns it.
class ScaleFadeEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit ScaleFadeEffect(QObject* parent = nullptr);

    void set(qreal opacity, qreal scale);
    qreal opacity() const { return shownOpacity; }
    qreal scale() const { return shownScale; }

protected:
    void draw(QPainter* painter) override;

private:
    qreal shownOpacity = 1;
    qreal shownScale = 1;
};

// A part of a column that fades in and out as it comes and goes. When it `collapses`, its
// height follows the fade, so that the parts below it move up or down with it.
class Reveal final : public QWidget {
    Q_OBJECT
public:
    Reveal(QWidget* content, bool collapses, bool shown, QWidget* parent = nullptr);

    QWidget* content() const { return inner; }
    // Replaces the content; the old one is deleted.
    void setContent(QWidget* content);
    // Whether it is coming (or there) rather than going (or gone).
    bool isShowing() const { return fraction.to > 0; }
    // How much of it shows now, 0 to 1.
    qreal shown() const { return effect->opacity(); }
    void aim(bool shown, qreal progress);
    void showAt(qreal progress);

private:
    int fullHeight() const;

    QWidget* inner;
    bool collapses;
    Blend fraction;
    ScaleFadeEffect* effect;
};

// The art pane's picture: a new one grows from `fromScale` while fading in over the one
// before, which fades out and is then deleted; at once with reduced motion. Clicks go to the
// newest only.
class ArtSwap final : public QWidget {
    Q_OBJECT
public:
    ArtSwap(Scheduler& scheduler, bool reduceMotion, QWidget* parent = nullptr);

    QWidget* current() const { return incoming; }
    bool isSwapping() const { return outgoing != nullptr; }
    // Swaps to `art` with the setup's spring.
    void swapTo(QWidget* art, qreal fromScale);
    // Without a swap, as for the picture a step starts with.
    void place(QWidget* art);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* adopt(QWidget* art);
    void showAt(qreal progress);

    QPointer<QWidget> incoming;
    QPointer<QWidget> outgoing;
    qreal incomingFrom = 1;
    qreal outgoingTo = 1;
    SetupTransition transition;
};

} // namespace quorvel
