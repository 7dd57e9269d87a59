#include "panels/panel/floating_panel.h"

#include "panels/paint.h"
#include "panels/panel/painted_shape.h"
#include "panels/panel/panel_geometry.h"
#include "panels/panel/window_marks.h"
#include "platform/main_queue.h"
#include "platform/screens.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QWindow>

namespace quorvel {

FloatingPanel::FloatingPanel(Screens& screens, ColorScheme scheme, QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , screens(screens)
    , hosted(content)
    , scheme(scheme)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowLevel(this, WindowLevel::floatingPanel);
    // Whatever floats over other applications stays out of the pictures taken of them.
    setWindowIdentifier(this, notCapturedIdentifier());
    setAppearance(this, scheme);
    hosted->setParent(this);
    keepPaintedShape(this, hosted);
    resize(fittingSize());
}

FloatingPanel::~FloatingPanel()
{
    QObject::disconnect(following);
}

void FloatingPanel::setStaysInBackground(bool staysInBackground)
{
    stays = staysInBackground;
    const bool wasShown = isVisible();
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, stays);
    if (wasShown)
        orderFront(false); // a change of window flags hides a shown window
}

void FloatingPanel::setFollowing(QMetaObject::Connection subscription)
{
    QObject::disconnect(following);
    following = subscription;
}

void FloatingPanel::scheduleFit()
{
    if (pendingFit)
        return;
    pendingFit = true;
    performOnMainRunLoop(this, [this] {
        pendingFit = false;
        refit();
    });
}

void FloatingPanel::refit()
{
    const QRectF current = frame();
    std::optional<ScreenInfo> screen = screenOfFrame(current, screens);
    if (!screen)
        screen = screenUnderMouse(screens);
    const std::optional<QRectF> visible = screen ? std::optional(screen->visibleFrame) : std::nullopt;
    if (const auto fitted = refittedFrame(current, QSizeF(fittingSize()), visible))
        setFrame(*fitted);
}

QSize FloatingPanel::fittingSize()
{
    finishContentLayout();
    return hosted->sizeHint().expandedTo(hosted->minimumSize()).boundedTo(hosted->maximumSize());
}

void FloatingPanel::finishContentLayout()
{
    hosted->ensurePolished();
    const QList<QWidget*> descendants = hosted->findChildren<QWidget*>();
    // Qt shows what is added to a shown panel on a later turn; until then it takes no room.
    // Parents come before their children here, so each is shown inside a shown parent.
    for (QWidget* widget : descendants) {
        const bool waitsForItsShow = widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (waitsForItsShow && !widget->isWindow() && widget->parentWidget()->isVisible())
            widget->show();
    }
    // A changed layout keeps the old sizes of what it holds until its posted request runs;
    // laid out from the inside out, each one hands its new size to the layout around it.
    for (auto widget = descendants.crbegin(); widget != descendants.crend(); ++widget)
        if (QLayout* layout = (*widget)->layout())
            layout->activate();
    if (QLayout* layout = hosted->layout())
        layout->activate();
}

QRectF FloatingPanel::frame() const
{
    return fromQtGlobal(QRectF(geometry()), screens);
}

void FloatingPanel::setFrame(const QRectF& newFrame)
{
    setGeometry(toQtGlobal(newFrame, screens).toRect());
}

void FloatingPanel::orderFront(bool makeKey)
{
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus != windowHandle())
        focusBeforeShown = focus;
    orderFrontKeepingLevels(this);
    if (makeKey && canBecomeKey())
        activateWindow();
}

void FloatingPanel::centerOnScreen(bool makeKey)
{
    place(screenUnderMouse(screens), centeredOrigin, makeKey);
}

void FloatingPanel::placeAtCorner(PanelCorner corner, bool makeKey)
{
    place(
        screenUnderMouse(screens),
        [corner](QSizeF size, const QRectF& visible) { return cornerOrigin(corner, size, visible); }, makeKey);
}

void FloatingPanel::placeBelow(const QRectF& area, bool makeKey)
{
    place(
        screenMeeting(area, screens),
        [&area](QSizeF size, const QRectF& visible) { return belowAreaOrigin(area, size, visible); }, makeKey);
}

void FloatingPanel::placeAtRightEdge(PanelCorner preferred)
{
    place(
        screenUnderMouse(screens),
        [preferred](QSizeF size, const QRectF& visible) { return rightEdgeOrigin(preferred, size, visible); }, false);
}

void FloatingPanel::place(const std::optional<ScreenInfo>& screen,
                          const std::function<QPointF(QSizeF size, const QRectF& visible)>& origin, bool makeKey)
{
    const QRectF visible = screen ? screen->visibleFrame : QRectF();
    resize(fittingSize());
    const QSizeF size(this->size());
    setFrame(QRectF(origin(size, visible), size));
    orderFront(makeKey);
}

bool FloatingPanel::event(QEvent* event)
{
    // A desktop that ignores the panel's refusal of the focus gets the focus handed back.
    if (event->type() == QEvent::WindowActivate && stays && focusBeforeShown)
        focusBeforeShown->requestActivate();
    return QWidget::event(event);
}

void FloatingPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (onEscape)
        onEscape();
}

void FloatingPanel::hideEvent(QHideEvent* event)
{
    setFollowing({});
    QWidget::hideEvent(event);
}

void FloatingPanel::resizeEvent(QResizeEvent* event)
{
    hosted->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void FloatingPanel::mousePressEvent(QMouseEvent* event)
{
    // The panel moves when dragged by its background.
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove())
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

} // namespace quorvel
