#include "panels/dropdown/dropdown_list.h"

#include "panels/dropdown/dropdown_geometry.h"
#include "panels/dropdown/dropdown_keys.h"
#include "panels/dropdown/dropdown_list_view.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/window_marks.h"
#include "platform/key_codes.h"
#include "platform/screens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <cmath>

namespace quorvel {

namespace {

QRectF visibleFrameFor(const QRectF& anchor, const Screens& screens)
{
    const QList<ScreenInfo> all = screens.screens();
    for (const ScreenInfo& screen : all)
        if (screen.frame.intersects(anchor))
            return screen.visibleFrame;
    return all.isEmpty() ? QRectF() : all.first().visibleFrame;
}

// A modifier pressed on its own is no key of the list's: it only changes the next one.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool typesPrintableCharacters(const QString& text)
{
    return !text.isEmpty() &&
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

DropdownList::DropdownList(Screens& screens, Scheduler& scheduler, InputMonitor& monitor,
                           std::function<ColorScheme()> colorScheme)
    : screens(screens)
    , scheduler(scheduler)
    , monitor(monitor)
    , colorScheme(std::move(colorScheme))
{
}

DropdownList::~DropdownList()
{
    close();
}

void DropdownList::open(QList<DropdownRow> rows, std::optional<int> selected, const QRectF& anchor,
                        QWidget* ownerWindow, std::function<void(int)> choose)
{
    close();
    if (rows.isEmpty())
        return;

    const QRectF visible = visibleFrameFor(anchor, screens);
    const qreal naturalHeight = dropdownListHeight(rows);
    const qreal naturalWidth = DropdownListView::naturalWidth(rows);
    const QRectF frame = dropdownListFrame(anchor, naturalWidth, naturalHeight, visible);

    auto* listModel = new DropdownModel(std::move(rows), selected);
    auto* view = new DropdownListView(*listModel, frame.size(), naturalHeight > frame.height(),
                                      [this](int index) { this->choose(index); });
    auto* listPanel = new FloatingPanel(screens, colorScheme(), view);
    listModel->setParent(listPanel);
    setWindowLevel(listPanel, WindowLevel::dropdownList);
    listPanel->setFrame(frame);
    listPanel->setOnEscape([this] { close(); });

    panel = listPanel;
    model = listModel;
    owner = ownerWindow;
    ownerGeometry = ownerWindow ? ownerWindow->geometry() : QRect();
    chosen = std::move(choose);

    listPanel->orderFront(true);
    watchForDismissal();
}

void DropdownList::watchForDismissal()
{
    // Keys, clicks and scrolls in our own windows, and the owner window moving, resizing or
    // closing.
    qApp->installEventFilter(this);
    watchingOurWindows = true;
    // Clicks in other applications.
    if (const auto clicks = monitor.addGlobalMouseDownMonitor([list = QPointer(this)](const auto&) {
            if (list)
                list->close();
        }))
        monitors.push_back(*clicks);
    observers.push_back(
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                close();
        }));
}

void DropdownList::close()
{
    for (const auto id : monitors)
        monitor.removeMonitor(id);
    monitors.clear();
    if (watchingOurWindows)
        qApp->removeEventFilter(this);
    watchingOurWindows = false;

    for (const auto& observer : observers)
        disconnect(observer);
    observers.clear();

    const bool wasKey = panel && panel->isActiveWindow();
    if (panel) {
        panel->hide();
        // Later: the close may come from inside the panel's own event handling.
        panel->deleteLater();
    }
    panel = nullptr;
    model = nullptr;
    chosen = nullptr;

    if (wasKey && owner && owner->isVisible())
        owner->activateWindow();
    owner = nullptr;
}

void DropdownList::choose(int index)
{
    if (!model || index < 0 || index >= model->rows().size() || !model->rows().at(index).isEnabled)
        return;
    const std::function<void(int)> run = std::move(chosen);
    close();
    if (run)
        run(index);
}

bool DropdownList::handleKey(const QKeyEvent& event)
{
    if (!model || isModifierKey(event.key()))
        return false;
    if (keyFlagsForQtModifiers(event.modifiers()) & (keyFlag::command | keyFlag::control)) {
        close(); // and the shortcut still works
        return false;
    }
    switch (dropdownKeyEffect(keyCodeForQtKey(event.key(), event.modifiers()))) {
    case DropdownKeyEffect::chooseHighlight:
        if (const auto highlight = model->highlight())
            choose(*highlight);
        return true;
    case DropdownKeyEffect::chooseWhenPossible:
        if (model->canChoose())
            choose(*model->highlight());
        return true;
    case DropdownKeyEffect::close:
        close();
        return true;
    case DropdownKeyEffect::firstRow:
        model->jumpToEnd(false);
        return true;
    case DropdownKeyEffect::lastRow:
        model->jumpToEnd(true);
        return true;
    case DropdownKeyEffect::nextRow:
        model->move(+1);
        return true;
    case DropdownKeyEffect::previousRow:
        model->move(-1);
        return true;
    case DropdownKeyEffect::typeAhead:
        if (!typesPrintableCharacters(event.text()))
            return false;
        model->typeAhead(event.text(), scheduler.now());
        return true; // whether or not a row matched
    }
    return false;
}

bool DropdownList::isInPanel(const QObject* window) const
{
    return panel && window == panel->windowHandle();
}

bool DropdownList::eventFilter(QObject* watched, QEvent* event)
{
    if (!model)
        return false;
    if (watched == owner) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Desktops also report a window where it already was, as after showing it.
            if (owner->geometry() != ownerGeometry)
                close();
            break;
        case QEvent::Close:
        case QEvent::Hide:
            close();
            break;
        default:
            break;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        // Each key reaches a window before the widget inside it: take it there, once.
        return watched->isWindowType() && handleKey(static_cast<QKeyEvent&>(*event));
    case QEvent::ShortcutOverride: {
        // Shortcuts are looked up before the key is delivered: the list closes first.
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!isModifierKey(key.key()) &&
            keyFlagsForQtModifiers(key.modifiers()) & (keyFlag::command | keyFlag::control))
            close();
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!watched->isWindowType() || isInPanel(watched))
            return false;
        close();
        return true; // the click that closes the list does nothing else
    case QEvent::Wheel:
        if (watched->isWindowType() && !isInPanel(watched))
            close();
        return false; // the list itself scrolls
    default:
        return false;
    }
}

} // namespace quorvel
