// The preview step: the capture before it goes out, its destination, and what each of
// its buttons does with it.

#include "flow/preview_step.h"

#include "capture/concealed_texts.h"
#include "capture/image_thumbnail.h"
#include "capture/private_text.h"
#include "delivery/save_folder.h"
#include "flow/flow.h"
#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "platform/platform.h"
#include "review/preview/preview_model.h"
#include "review/preview/preview_view.h"

#include <QKeyEvent>
#include <QPointer>

namespace quorvel {

namespace {

// Plays and pauses the movie with Space while the preview has the focus; every other key
// goes on to the panel.
class SpaceToPlay final : public QObject {
public:
    SpaceToPlay(QWidget* panel, VideoReviewModel& video)
        : video(video)
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!previewSpaceToggles(key->key(), key->modifiers()))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // no shortcut takes Space before the press arrives
            return false;
        }
        video.togglePlay();
        return true;
    }

private:
    VideoReviewModel& video;
};

} // namespace

bool previewSpaceToggles(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Space && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

struct PreviewStep::Session {
    std::unique_ptr<PreviewModel> model;
    RouteSteps::Source source;
    bool fromOutside = false;
    std::unique_ptr<QObject> keys; // the panel's own keys
};

PreviewStep::PreviewStep(Services services, QObject* parent)
    : QObject(parent)
    , services(services)
    , lists(std::make_unique<DropdownList>(services.platform.screens(), services.platform.scheduler(),
                                           services.platform.inputMonitor(),
                                           [&preferences = services.preferences] { return preferences.colorScheme(); }))
{
    services.flow.routeSteps().showPreview = [this](const Payload& payload, const PreviewOpening& opening,
                                                    const RouteSteps::Source& source) {
        show(payload, opening, source);
    };
}

PreviewStep::~PreviewStep()
{
    services.flow.routeSteps().showPreview = nullptr;
    dismiss();
}

PreviewModel* PreviewStep::model() const
{
    return current ? current->model.get() : nullptr;
}

void PreviewStep::show(const Payload& payload, const PreviewOpening& opening, const RouteSteps::Source& source)
{
    Flow& flow = services.flow;
    flow.closeTransientPanels();

    const VideoProbe& probe = services.platform.videoProbe();
    PreviewModel::Services modelServices{
        services.registry.sendableTargets(),
        [&probe](const Payload& item) { return item.summary(probe); },
        [&probe](const Payload& item) {
            return item.thumbnail(ThumbnailSources{probe, &makeThumbnail});
        },
        {services.players, services.platform.scheduler(), probe, services.inBackground}};
    auto session = std::make_shared<Session>();
    session->model = std::make_unique<PreviewModel>(payload, opening.target, std::move(modelServices));
    session->source = source;
    session->fromOutside = opening.fromOutside;
    PreviewModel& model = *session->model;
    model.setSendOffered(!opening.fromOutside);
    // Only a folder already chosen: the preview does not open with a folder chooser over it.
    if (opening.toFolder && services.folder.current())
        model.chooseTarget(saveInFolderTargetID, services.folder);

    const QPointer<PreviewStep> self(this);
    PreviewView::Fields fields{model,
                               [self](const std::optional<AgentTarget>& chosen, const Payload& outgoing, bool send) {
                                   if (self)
                                       self->paste(chosen, outgoing, send);
                               },
                               [self](const Payload& outgoing) {
                                   if (self)
                                       self->save(outgoing);
                               },
                               [self] {
                                   if (self)
                                       self->markUp();
                               },
                               [self](const Payload& outgoing) {
                                   if (self)
                                       self->copy(outgoing);
                               },
                               [self] {
                                   if (self)
                                       self->drop();
                               },
                               services.folder};
    const ColorScheme scheme = services.preferences.colorScheme();
    PreviewView::Services viewServices{
        *lists,
        services.platform.screens(),
        services.tips,
        scheme,
        [&targets = services.targets](const AgentTarget& choice) { return targets.runningApp(choice).has_value(); },
        [&targets = services.targets](const AgentTarget& choice) {
            const auto icon = targets.smallIcon(choice);
            return icon ? icon->toImage() : QImage();
        },
        [&concealed = services.concealed](const QString& text) {
            return concealed.contains(text) || looksPrivate(text);
        }};
    auto* panel =
        new FloatingPanel(services.platform.screens(), scheme, new PanelChrome(new PreviewView(fields, viewServices)));
    panel->setOnEscape([self] {
        if (self)
            self->drop();
    });
    panel->follow(&model, &PreviewModel::changed);
    if (VideoReviewModel* video = model.video())
        session->keys = std::make_unique<SpaceToPlay>(panel, *video);

    current = session;
    // Runs when the panel closes, whoever closes it (a new capture closes it too): the
    // player stops, and the model goes with the panel, after the view that shows it.
    flow.panels().preview.show(panel, [self, session, panelRef = QPointer<FloatingPanel>(panel)] {
        if (session->keys)
            session->keys.release()->deleteLater(); // the close may come from its own key
        if (VideoReviewModel* video = session->model->video())
            video->tearDown();
        if (panelRef)
            session->model.release()->setParent(panelRef);
        else
            session->model.reset();
        if (self && self->current == session)
            self->current.reset();
    });
    if (opening.fromOutside)
        flow.setConfirmingPreview(panel);
    const bool unasked = std::exchange(flow.routing().arrivesUnasked, false);
    panel->placeAtCorner(services.preferences.panelCorner(), !unasked);
}

void PreviewStep::dismiss()
{
    if (current)
        services.flow.panels().preview.close();
}

void PreviewStep::paste(const std::optional<AgentTarget>& target, const Payload& payload, bool send)
{
    if (!current)
        return;
    const RouteSteps::Source source = current->source;
    const bool pressesReturn = send && !current->fromOutside;
    dismiss();
    if (const auto& handOff = services.flow.routeSteps().handOff)
        handOff(payload, target, source, pressesReturn);
}

void PreviewStep::save(const Payload& payload)
{
    if (!current)
        return;
    const RouteSteps::Source source = current->source;
    dismiss();
    QList<Payload> items{payload};
    items.append(std::exchange(services.flow.routing().pendingFollowUps, {}));
    if (const auto& saveToFolder = services.flow.routeSteps().saveToFolder)
        saveToFolder(items, source, false);
    else
        qWarning("No step is connected for saveToFolder; the capture is dropped");
}

void PreviewStep::markUp()
{
    if (!current)
        return;
    const Payload captured = current->model->payload();
    PreviewOpening opening = PreviewOpening::headedFor(current->model->selectedChoice());
    opening.fromOutside = current->fromOutside;
    const RouteSteps::Source source = current->source;
    dismiss();
    const QPointer<PreviewStep> self(this);
    // Cancelling the editor brings the capture back as it was: the user gave up the marks,
    // not the capture.
    auto back = [self, opening, source](const Payload& payload) {
        if (self)
            self->show(payload, opening, source);
    };
    if (const auto& showMarkup = services.flow.routeSteps().showMarkup)
        showMarkup(
            captured, source, [back, captured] { back(captured); }, back);
}

void PreviewStep::copy(const Payload& payload)
{
    if (!current)
        return;
    services.flow.copyInstead(payload, current->source, [this] { dismiss(); });
}

void PreviewStep::drop()
{
    if (!current)
        return;
    const Payload captured = current->model->payload();
    dismiss();
    services.flow.dropMarkupStep(captured);
}

} // namespace quorvel
