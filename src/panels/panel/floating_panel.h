#pragma once

#include "model/settings/look_choices.h"
#include "platform/color_scheme.h"
#include "platform/screens.h"

#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QWindow;

namespace quorvel {

// The panel that carries every small surface over other applications: a frameless tool
// window above ordinary windows that shows without taking the focus, hosts one content
// widget and fits itself to that widget's size hint. It keeps the colour scheme it was
// made with. Closing only hides it: whoever made it keeps it and lets it go.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    // Made hidden; the placement operations size, place and show it. Takes `content`.
    FloatingPanel(Screens& screens, ColorScheme scheme, QWidget* content);
    ~FloatingPanel() override;

    QWidget* content() const { return hosted; }
    ColorScheme colorScheme() const { return scheme; }

    // Run when Esc reaches the panel; without it Esc does nothing.
    void setOnEscape(std::function<void()> action) { onEscape = std::move(action); }

    // A panel that stays in the background never takes the focus, even when asked to.
    void setStaysInBackground(bool stays);
    bool staysInBackground() const { return stays; }
    bool canBecomeKey() const { return !stays; }

    // Follows a model whose changes change the content's size: each change schedules a
    // refit. Hiding the panel ends the following.
    void setFollowing(QMetaObject::Connection subscription);
    template <typename Model, typename Signal> void follow(const Model* model, Signal changed)
    {
        setFollowing(connect(model, changed, this, &FloatingPanel::scheduleFit));
    }
    bool isFollowing() const { return bool(following); }

    // Refits on a later turn of the main loop, once the change has landed; requests made
    // while one is pending are dropped, so a burst of changes costs one refit.
    void scheduleFit();
    bool fitPending() const { return pendingFit; }
    // Resizes to the content's size hint now, around the old top edge and centre.
    void refit();
    // The content's size hint within its minimum and maximum sizes, from its finished
    // layout: what changed moments ago counts.
    QSize fittingSize();

    // The frame in points, origin at the bottom left of the main screen.
    QRectF frame() const;
    void setFrame(const QRectF& frame);

    // Shows the panel in front of other windows; with `makeKey` it also takes the focus,
    // unless it stays in the background.
    void orderFront(bool makeKey);

    // Placement, on the screen where the user works: each sizes the panel to its content,
    // sets its origin and shows it; with `makeKey` it also takes the focus.
    void centerOnScreen(bool makeKey);
    // At the preferred corner of the screen under the mouse.
    void placeAtCorner(PanelCorner corner, bool makeKey);
    // Under `area` (points, origin at the bottom left of the main screen).
    void placeBelow(const QRectF& area, bool makeKey);
    // At the right edge, away from where the preferred corner puts the other panels;
    // never takes the focus.
    void placeAtRightEdge(PanelCorner preferred);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void finishContentLayout();
    void place(const std::optional<ScreenInfo>& screen,
               const std::function<QPointF(QSizeF size, const QRectF& visible)>& origin, bool makeKey);

    Screens& screens;
    QWidget* hosted;
    ColorScheme scheme;
    std::function<void()> onEscape;
    QMetaObject::Connection following;
    QPointer<QWindow> focusBeforeShown;
    bool pendingFit = false;
    bool stays = false;
};

} // namespace quorvel
