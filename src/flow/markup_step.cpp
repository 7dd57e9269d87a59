// The markup step: the editor for one picture in a centred panel that takes the keyboard,
// its keys on every layout, and what Paste, Cancel and Escape hand back to the caller.

#include "flow/flow.h"
#include "flow/panel_key_monitor.h"
#include "input/key_labels.h"
#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/qt_key_events.h"
#include "review/markup/markup_keys.h"
#include "review/markup/markup_model.h"
#include "review/markup/markup_view.h"

#include <QApplication>
#include <QKeyEvent>

namespace quorvel {

namespace {

using namespace listKeys;

std::optional<QString> typedText(const QKeyEvent& event)
{
    return event.text().isEmpty() ? std::nullopt : std::optional(event.text());
}

} // namespace

struct Flow::MarkupSession {
    QPointer<MarkupModel> model; // the panel owns it
    QPointer<MarkupView> view;
    std::optional<RunningApplication> source;
    std::function<void()> cancel;
    std::function<void(const Payload&)> done;
    std::optional<QString> name;
    std::unique_ptr<PanelKeyMonitor> monitor;
};

void Flow::showMarkup(const Payload& payload, const std::optional<RunningApplication>& source,
                      std::function<void()> cancel, std::function<void(const Payload&)> done)
{
    const auto* image = std::get_if<Payload::Image>(&payload.value());
    std::unique_ptr<MarkupModel> decoded = image ? MarkupModel::fromData(image->png) : nullptr;
    if (!decoded) {
        if (done)
            done(payload);
        return;
    }
    closeTransientPanels();
    // An editor open before goes without a word to its caller; its late clicks find it gone.
    closeMarkup();

    auto session = std::make_shared<MarkupSession>();
    session->source = source;
    session->cancel = std::move(cancel);
    session->done = std::move(done);
    session->name = image->name;

    Screens& screens = services.platform.screens();
    const QList<ScreenInfo> all = screens.screens();
    const std::optional<QRectF> visible = all.isEmpty() ? std::nullopt : std::optional(all.first().visibleFrame);
    const QSizeF area = MarkupModel::pictureAreaSize(visible, decoded->image().size());

    const QPointer<Flow> self(this);
    const std::weak_ptr<MarkupSession> weak = session;
    const ColorScheme scheme = services.preferences.colorScheme();
    MarkupModel& model = *decoded;
    auto* view = new MarkupView(MarkupView::Fields{model, area,
                                                   [self, weak](const Payload& markedUp) {
                                                       if (self)
                                                           self->finishMarkup(weak.lock(), markedUp);
                                                   },
                                                   [self, weak] {
                                                       if (self)
                                                           self->cancelMarkup(weak.lock());
                                                   },
                                                   services.tips, scheme});
    auto* panel = new FloatingPanel(screens, scheme, new PanelChrome(view));
    decoded.release()->setParent(panel);
    session->model = &model;
    session->view = view;
    panel->setOnEscape([self, weak] {
        if (self)
            self->markupEscape(weak.lock());
    });
    session->monitor = std::make_unique<PanelKeyMonitor>(
        panel, [self, weak](const QKeyEvent& event) { return self && self->markupKeyDown(weak.lock(), event); });
    markup = session;
    // Runs however the panel closes, also while the flow goes away: it touches only the
    // editor's own state. The close may come from a key still on the stack.
    shown.markup.show(panel, [session] {
        if (session->monitor)
            session->monitor.release()->deleteLater();
    });
    panel->centerOnScreen(true);
}

bool Flow::isMarkupCurrent(const std::shared_ptr<MarkupSession>& session) const
{
    return session && markup.lock() == session && shown.markup.isShown();
}

void Flow::closeMarkup()
{
    shown.markup.close();
    markup.reset();
}

void Flow::cancelMarkup(const std::shared_ptr<MarkupSession>& session)
{
    if (!isMarkupCurrent(session))
        return;
    closeMarkup();
    Workspace& workspace = services.platform.workspace();
    if (const auto& source = session->source;
        source && source->processIdentifier != workspace.currentApplication().processIdentifier) {
        const QList<RunningApplication> running = workspace.runningApplications();
        const bool stillRuns = std::any_of(running.begin(), running.end(), [&source](const RunningApplication& app) {
            return app.processIdentifier == source->processIdentifier && !app.isTerminated;
        });
        if (stillRuns)
            workspace.activate(*source);
    }
    if (session->cancel)
        session->cancel();
}

void Flow::finishMarkup(const std::shared_ptr<MarkupSession>& session, const Payload& markedUp)
{
    if (!isMarkupCurrent(session))
        return;
    closeMarkup();
    Payload named = markedUp;
    if (const auto* image = std::get_if<Payload::Image>(&markedUp.value()); image && session->name) {
        Payload::Image withName = *image;
        withName.name = session->name;
        named = withName;
    }
    if (session->done)
        session->done(named);
}

void Flow::markupEscape(const std::shared_ptr<MarkupSession>& session)
{
    if (!isMarkupCurrent(session) || !session->model)
        return;
    if (session->model->editing())
        session->model->endTyping();
    else
        cancelMarkup(session);
}

bool Flow::markupKeyDown(const std::shared_ptr<MarkupSession>& session, const QKeyEvent& event)
{
    if (!isMarkupCurrent(session) || !session->model)
        return false;
    MarkupModel& model = *session->model;
    const std::optional<KeyPress> press = keyPressOf(event);
    const bool typing = model.editing().has_value();
    if (event.key() == Qt::Key_Escape) {
        markupEscape(session);
        return true;
    }
    if (press && (press->keyCode == returnKey || press->keyCode == enterKey)) {
        if (typing)
            return false; // finishes the label in its field
        if (session->view)
            session->view->paste();
        return true;
    }
    const std::optional<QString> typed = typedText(event);
    const std::optional<QString> label =
        press ? keyLabel(quint16(press->keyCode), typed, services.platform.keyboardLayout()) : std::nullopt;
    const quint64 flags = press ? press->flags : keyFlagsForQtModifiers(event.modifiers());
    const MarkupKey::Effect effect = MarkupKey::effect(typed, label, flags, typing);
    if (std::holds_alternative<MarkupKey::Undo>(effect)) {
        if (!model.marks().isEmpty())
            model.undo();
        return true;
    }
    if (const auto* tool = std::get_if<MarkupKey::ChooseTool>(&effect)) {
        model.chooseTool(tool->kind);
        return true;
    }
    return false;
}

void Flow::dropMarkupStep(const Payload& payload)
{
    send.questionNext.reset();
    send.voiceNext = false;
    send.stackNext = false;
    send.sendOverride.reset();
    send.pendingFollowUps.clear();
    if (const auto* video = std::get_if<Payload::Video>(&payload.value()); video && video->ownedByApp)
        HandoffsFolder::removeFile(video->url.toLocalFile());
}

} // namespace quorvel
