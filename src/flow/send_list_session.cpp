#include "flow/send_list_session.h"

#include "capture/recording/area_recorder.h"
#include "capture/screen_freeze.h"
#include "capture/window_screenshot.h"
#include "delivery/browser_pages.h"
#include "flow/flow.h"
#include "flow/usual_target.h"
#include "input/key_labels.h"
#include "input/list_tap.h"
#include "input/menu_keys.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "model/timing_trace.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_dismisser.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"
#include "platform/main_queue.h"
#include "platform/platform.h"
#include "platform/qt_key_events.h"
#include "platform/screens.h"
#include "platform/window_list.h"
#include "sendlist/action_palette_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace quorvel {

namespace {

using namespace listKeys;

bool isTextual(const Payload& item)
{
    return std::holds_alternative<Payload::Text>(item.value()) || std::holds_alternative<Payload::Link>(item.value());
}

// The files an item names, none for a picture or a text.
QList<QUrl> filesOf(const Payload& item)
{
    if (const auto* file = std::get_if<Payload::File>(&item.value()))
        return {file->url};
    if (const auto* files = std::get_if<Payload::Files>(&item.value()))
        return files->urls;
    if (const auto* video = std::get_if<Payload::Video>(&item.value()))
        return {video->url};
    return {};
}

template <typename Hook> bool connected(const Hook& hook, const char* name)
{
    if (!hook)
        qWarning("The Send list has no connection for %s", name);
    return bool(hook);
}

// Hands the list's key presses to the session while its panel is the key window, as the
// tap does while another application keeps the keyboard.
class KeyMonitor final : public QObject {
public:
    using Handler = std::function<bool(quint16 keyCode, const std::optional<QString>& characters, bool shift)>;

    KeyMonitor(FloatingPanel* panel, Handler handler)
        : panel(panel)
        , handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !panel || QApplication::activeWindow() != panel)
            return QObject::eventFilter(watched, event);
        // Qt hands a press to every widget on the way to its target; take it once.
        if (watched != panel && !(watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == panel))
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        const std::optional<KeyPress> key = keyPressOf(*press);
        const QString typed = press->text();
        return handler(key ? quint16(key->keyCode) : unknownKeyCode,
                       typed.isEmpty() ? std::nullopt : std::optional(typed),
                       press->modifiers().testFlag(Qt::ShiftModifier));
    }

private:
    QPointer<FloatingPanel> panel;
    Handler handler;
};

} // namespace

ClipboardShare clipboardShare(const QList<Payload>& waiting)
{
    const auto picture = std::find_if_not(waiting.begin(), waiting.end(), isTextual);
    if (picture == waiting.end())
        return {waiting, {}};
    // Files alone go as one list of files.
    QList<QUrl> files;
    for (const Payload& item : waiting)
        files.append(filesOf(item));
    if (waiting.size() > 1 &&
        std::all_of(waiting.begin(), waiting.end(), [](const Payload& item) { return !filesOf(item).isEmpty(); }))
        return {{Payload::Files{files}}, {}};
    QList<Payload> kept = waiting;
    kept.removeAt(picture - waiting.begin());
    return {{*picture}, kept};
}

SendListSession::SendListSession(Flow& flow, Services services, Hooks hooks, QObject* parent)
    : QObject(parent)
    , flow(&flow)
    , services(std::move(services))
    , hooks(std::move(hooks))
{
}

SendListSession::~SendListSession()
{
    closePalette();
}

bool SendListSession::isOpen() const
{
    return flow && flow->panels().sendList.isShown();
}

SendChoice SendListSession::choiceFor(const PaletteModel& model)
{
    if (model.isChooseStop())
        return {SendChoice::Choose{}};
    if (model.isFolderStop())
        return {SendChoice::Folder{}};
    if (model.isClipboardStop())
        return {SendChoice::Clipboard{}};
    if (const auto agent = model.selectedAgent())
        return {SendChoice::Agent{*agent}};
    return {};
}

void SendListSession::openSendList()
{
    if (!flow)
        return;
    if (isOpen()) {
        closePalette();
        return;
    }
    if (hooks.selectorBusy && hooks.selectorBusy())
        return;
    if (const auto& recorder = flow->recorder()) {
        // The shortcut ends the recording instead; what was recorded is kept and sent.
        recorder->stop(false);
        return;
    }
    services.timing.start(QStringLiteral("send list shortcut"));
    flow->closeTransientPanels();

    Platform& platform = services.platform;
    const std::optional<RunningApplication> source = frontmostOtherApp(platform.workspace());
    const auto model = PaletteModel::make(services.model, source, int(flow->stack().size()));
    shownModel = model;
    if (source && model->inBrowser())
        readPageTitle(*source);

    const QPointer<SendListSession> session(this);
    ActionPaletteView::Callbacks callbacks;
    callbacks.onRun = [session, model](AppAction action, bool more) {
        if (session)
            session->runPaletteRow(action, more, model);
    };
    callbacks.onClose = [session] {
        if (session)
            session->closePalette();
    };
    callbacks.onRunCustom = [session, model](const CustomAction& workflow) {
        if (session)
            session->runPaletteWorkflow(workflow, model);
    };
    auto* panel = makePanel(model, callbacks);
    panel->setOnEscape(callbacks.onClose);

    const auto onKey = [session, model](quint16 keyCode, const std::optional<QString>& characters, bool shift) {
        return session && session->handlePaletteKey(keyCode, characters, shift, model);
    };
    keyMonitor = std::make_unique<KeyMonitor>(panel, onKey);

    bool makeKey = true;
    if (usesTap() && services.listTap &&
        services.listTap->start(panel, [onKey](quint16 keyCode, const std::optional<QString>& characters, bool shift) {
            onKey(keyCode, characters, shift);
        })) {
        panel->setStaysInBackground(true);
        makeKey = false;
    }
    flow->panels().sendList.show(panel, [session] {
        if (!session)
            return;
        if (session->services.listTap)
            session->services.listTap->stop();
        // Closing often comes from a key the monitor is handling right now.
        if (session->keyMonitor)
            session->keyMonitor.release()->deleteLater();
        session->dismisser.reset();
        session->shownModel.reset();
    });
    panel->centerOnScreen(makeKey);
    services.timing.markSendListShown();
    panel->follow(model.get(), &PaletteModel::changed);
    model->loadContext();
    dismisser = std::make_unique<PanelDismisser>(platform.inputMonitor(), *panel, [session] {
        performOnMainRunLoop(session, [session] { session->closePalette(); });
    });
}

void SendListSession::warmUp()
{
    // Laid out and drawn once off screen, so that the first list the user opens finds the
    // fonts, the styles and the icons loaded.
    const std::unique_ptr<FloatingPanel> panel(
        makePanel(PaletteModel::make(services.model, std::nullopt, 0), ActionPaletteView::Callbacks{}));
    panel->grab();
}

FloatingPanel* SendListSession::makePanel(const std::shared_ptr<PaletteModel>& model,
                                          const ActionPaletteView::Callbacks& callbacks) const
{
    Platform& platform = services.platform;
    const QList<ScreenInfo> screens = platform.screens().screens();
    const ActionPaletteView::Services look{services.tips, services.model.targets, services.model.preferences.prompts(),
                                           services.model.preferences.colorScheme(),
                                           screens.isEmpty() ? std::nullopt
                                                             : std::optional(screens.first().visibleFrame.height())};
    return new FloatingPanel(platform.screens(), look.scheme, new ActionPaletteView(model, callbacks, look));
}

bool SendListSession::usesTap() const
{
    if (hooks.openMenu && hooks.openMenu())
        return true;
    Platform& platform = services.platform;
    const qint32 ownID = platform.workspace().currentApplication().processIdentifier;
    const QList<WindowInfo> windows = platform.windowList().windows({true, true});
    if (std::any_of(windows.begin(), windows.end(),
                    [ownID](const WindowInfo& window) { return isOpenMenuWindow(window, ownID); }))
        return true;
    return focusedAppWithWindow(platform.accessibility(), platform.workspace(), platform.windowList()).has_value();
}

void SendListSession::readPageTitle(const RunningApplication& browser)
{
    BrowserScripting& scripting = services.platform.browserScripting();
    const std::weak_ptr<PaletteModel> weak = shownModel;
    runInBackground(QualityOfService::userInitiated, [&scripting, browser, weak] {
        if (!canAutomate(scripting, browser.bundleIdentifier))
            return;
        const BrowserReader::Result page = frontPage(scripting, browser);
        if (page.kind() != BrowserReader::Result::Kind::page)
            return;
        performOnMainRunLoop([weak, title = page.title()] {
            if (const auto model = weak.lock())
                model->setPageTitle(title);
        });
    });
}

void SendListSession::closePalette()
{
    if (flow)
        flow->panels().sendList.close();
}

void SendListSession::cancelMenuTracking(std::optional<AppAction> unless)
{
    QMenu* menu = hooks.openMenu ? hooks.openMenu() : nullptr;
    if (!menu)
        return;
    if (unless && keepsMenuOpen(*unless, services.platform.defaults()))
        return;
    menu->close();
}

void SendListSession::runPaletteRow(AppAction action, bool more, std::shared_ptr<PaletteModel> model)
{
    if (!flow)
        return;
    const SendChoice choice = choiceFor(*model);
    const bool barFollows =
        (more || !flow->stack().isEmpty()) && action != AppAction::dictate && action != AppAction::voiceCommand;
    closePalette();
    cancelMenuTracking(action);
    RunRequest request;
    request.action = action;
    request.choice = choice;
    request.source = barFollows ? QStringLiteral("list-more") : QStringLiteral("list");
    request.after = barFollows ? model : nullptr;
    // Once the list, its keys and its tap are gone.
    performOnMainRunLoop(flow, [flow = flow, request] {
        if (flow)
            flow->run(request);
    });
}

void SendListSession::runPaletteWorkflow(const CustomAction& workflow, std::shared_ptr<PaletteModel> model)
{
    if (!flow)
        return;
    const SendChoice choice = choiceFor(*model);
    closePalette();
    cancelMenuTracking(workflow.capture);
    performOnMainRunLoop(this, [this, workflow, choice] {
        if (connected(hooks.runWorkflow, "running a workflow"))
            hooks.runWorkflow(workflow, QStringLiteral("action-list"), choice);
    });
}

bool SendListSession::handlePaletteKey(quint16 keyCode, const std::optional<QString>& characters, bool shift,
                                       std::shared_ptr<PaletteModel> model)
{
    if (!flow)
        return false;
    switch (keyCode) {
    case returnKey:
    case enterKey: {
        if (!flow->stack().isEmpty()) {
            const SendChoice choice = choiceFor(*model);
            closePalette();
            cancelMenuTracking(std::nullopt);
            performOnMainRunLoop(this, [this, choice] { speakAboutStack(choice, false, std::nullopt); });
            return true;
        }
        const QList<PaletteRow> rows = model->rows();
        if (model->index() < 0 || model->index() >= rows.size())
            return true;
        const PaletteRow row = rows.at(model->index());
        if (const auto* workflow = std::get_if<CustomAction>(&row))
            runPaletteWorkflow(*workflow, model);
        else
            runPaletteRow(std::get<AppAction>(row), shift, model);
        return true;
    }
    case tabKey:
        if (model->canChooseTarget())
            model->setStopIndex(wrapIndex(model->stopIndex(), shift ? -1 : 1, int(model->stops().size())));
        return true;
    case escapeKey:
        closePalette();
        return true;
    case downKey:
        model->setIndex(qMax(0, qMin(model->index() + 1, model->rowCount() - 1)));
        return true;
    case upKey:
        model->setIndex(qMax(model->index() - 1, 0));
        return true;
    default:
        break;
    }
    if (!shift) {
        const std::optional<int> digit = digitForKey(keyCode, characters);
        if (digit && *digit >= 1 && *digit <= model->customs().size()) {
            runPaletteWorkflow(model->customs().at(*digit - 1), model);
            return true;
        }
    }
    const std::optional<QString> label = keyLabel(keyCode, characters, services.platform.keyboardLayout());
    if (!label)
        return false;
    for (AppAction action : model->actions()) {
        if (letter(action) == *label) {
            runPaletteRow(action, shift, model);
            return true;
        }
    }
    return false;
}

void SendListSession::speakAboutStack(const SendChoice& choice, bool voice, const std::optional<QString>& question)
{
    if (!flow || flow->stack().isEmpty())
        return;
    flow->routing().afterModel = nullptr;
    const std::optional<RunningApplication> source = frontmostOtherApp(services.platform.workspace());
    if (!voice) {
        sendWaiting(std::nullopt, question, choice, source);
        return;
    }
    if (!connected(hooks.listen, "listening"))
        return;
    // The items stay on the stack until the words arrive, so that a cancelled or failed
    // listening leaves everything the user saw waiting where it was.
    flow->setListeningKind(AppAction::dictate);
    if (hooks.onStateChange)
        hooks.onStateChange();
    const bool sendsAfter = services.model.preferences.afterPaste() == AfterPaste::pasteAndSend;
    StackNoteListening request;
    request.title = QStringLiteral("Now say something about them");
    request.hint = sendsAfter
        ? QStringLiteral("It goes in under everything waiting, and the message goes when you're done.")
        : QStringLiteral("It goes in under everything waiting. Nothing is sent until you press Enter.");
    request.finishButton = QStringLiteral("Done");
    const QPointer<SendListSession> session(this);
    request.heard = [session, question, choice, source](const QString& words) {
        if (session)
            session->sendWaiting(words.trimmed(), question, choice, source);
    };
    request.ended = [] {};
    hooks.listen(request);
}

void SendListSession::sendWaiting(const std::optional<QString>& note, const std::optional<QString>& question,
                                  const SendChoice& choice, const std::optional<RunningApplication>& source)
{
    if (!flow || flow->stack().isEmpty() || !connected(hooks.sendStack, "sending the stack"))
        return;
    const QList<Payload> waiting = flow->stack();
    if (choice.is<SendChoice::Clipboard>()) {
        // The clipboard takes one thing: copy that and keep the rest waiting.
        const ClipboardShare share = clipboardShare(waiting);
        if (!share.kept.isEmpty()) {
            flow->stack() = share.kept;
            if (hooks.stackChanged)
                hooks.stackChanged();
            hooks.sendStack(note, question, share.copied, choice, source);
            flow->showResult(QStringLiteral("Copied one of them"),
                             localizedPlural(share.kept.size(), QStringLiteral("1 more thing is still waiting."),
                                             QStringLiteral("%d more things are still waiting.")));
            return;
        }
    }
    if (connected(hooks.discardStack, "emptying the stack"))
        hooks.discardStack(false);
    const bool toClipboard = choice.is<SendChoice::Clipboard>();
    hooks.sendStack(note, question, toClipboard ? clipboardShare(waiting).copied : waiting, choice, source);
}

} // namespace quorvel
