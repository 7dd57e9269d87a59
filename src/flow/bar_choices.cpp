#include "flow/bar_choices.h"

#include "capture/concealed_texts.h"
#include "capture/image_thumbnail.h"
#include "capture/private_text.h"
#include "capture/selector/region_frame.h"
#include "flow/flow.h"
#include "flow/panel_key_monitor.h"
#include "input/key_labels.h"
#include "model/history/handoffs_folder.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/panel/floating_panel.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/qt_key_events.h"
#include "sendlist/bar/after_capture_view.h"
#include "sendlist/palette_model.h"
#include "services/usage_notes.h"

#include <QApplication>
#include <QKeyEvent>

namespace quorvel {

namespace {

using namespace listKeys;
constexpr quint16 spaceKey = 49;
constexpr auto reopenListDelay = std::chrono::milliseconds(100);

// What one showing of the bar holds until it closes.
struct BarSession {
    std::unique_ptr<PanelKeyMonitor> monitor;
    std::unique_ptr<RegionFrame> outline;
};

bool isOwnedRecording(const Payload& payload)
{
    const auto* video = std::get_if<Payload::Video>(&payload.value());
    return video && video->ownedByApp;
}

} // namespace

std::optional<QString> barSummary(const Payload& payload, const std::function<bool(const QString&)>& isPrivate)
{
    const Payload::Value& value = payload.value();
    if (std::holds_alternative<Payload::Image>(value))
        return std::nullopt;
    if (std::holds_alternative<Payload::Video>(value))
        return localizedText(QStringLiteral("The recording"));
    if (const auto* file = std::get_if<Payload::File>(&value))
        return file->url.fileName();
    if (const auto* files = std::get_if<Payload::Files>(&value))
        return localizedPlural(files->urls.size(), QStringLiteral("1 file"), QStringLiteral("%d files"));
    if (const auto* text = std::get_if<Payload::Text>(&value))
        return isPrivate(text->text) ? localizedText(QStringLiteral("Hidden, it looks private")) : text->text;
    const auto& link = std::get<Payload::Link>(value);
    return link.title.isEmpty() ? link.url : link.title;
}

BarKeyState barKeyState(const PaletteModel& model, bool canMarkUp)
{
    return BarKeyState{
        .canChooseTarget = model.canChooseTarget(),
        .canAddVoice = model.canAddVoice(),
        .canStack = model.canStack(),
        .canAsk = model.canAsk(),
        .canMarkUp = canMarkUp,
        .clipboardStop = model.isClipboardStop(),
        .stopIndex = model.stopIndex(),
        .stopCount = int(model.stops().size()),
        .promptCount = int(model.promptTitles().size()),
    };
}

BarKey::Effect afterBarKeyEffect(const BarKeyPress& press, const BarKeyState& state)
{
    using namespace BarKey;
    switch (press.keyCode) {
    case returnKey:
    case enterKey:
        return Choose{AfterChoice::send};
    case tabKey:
        if (state.canChooseTarget)
            return MoveStop{wrapIndex(state.stopIndex, press.shift ? -1 : 1, state.stopCount)};
        return Swallow{};
    case spaceKey:
        if (state.canAddVoice && !state.clipboardStop)
            return Choose{AfterChoice::voice};
        return Swallow{};
    case escapeKey:
        return Choose{AfterChoice::cancel};
    default:
        break;
    }
    // Copying takes no stack, markup or prompt: those keys belong to the view then.
    if (state.clipboardStop)
        return Pass{};
    const bool plusKey =
        press.typed == QStringLiteral("+") || press.label == QStringLiteral("=") || press.label == QStringLiteral("+");
    if (plusKey && state.canStack)
        return Choose{AfterChoice::stack};
    if (press.label == QStringLiteral("m") && state.canMarkUp)
        return Choose{AfterChoice::markUp};
    if (press.label == QStringLiteral("c"))
        return Choose{AfterChoice::copy};
    if (press.digit && *press.digit >= 1 && *press.digit <= 9 && state.canAsk && *press.digit <= state.promptCount)
        return TogglePrompt{*press.digit - 1};
    return Pass{};
}

SendChoice barDestination(const PaletteModel& model)
{
    if (model.isChooseStop())
        return {SendChoice::Choose{}};
    if (model.isFolderStop())
        return {SendChoice::Folder{}};
    if (const auto agent = model.selectedAgent())
        return {SendChoice::Agent{*agent}};
    return {};
}

AfterCaptureBar::AfterCaptureBar(Services services, Hooks hooks, QObject* parent)
    : QObject(parent)
    , services(services)
    , hooks(std::move(hooks))
    , lists(std::make_unique<DropdownList>(services.platform.screens(), services.platform.scheduler(),
                                           services.platform.inputMonitor(),
                                           [&preferences = services.preferences] { return preferences.colorScheme(); }))
{
}

AfterCaptureBar::~AfterCaptureBar()
{
    services.flow.closeAfterCaptureBar();
}

void AfterCaptureBar::show(const Payload& payload, std::shared_ptr<PaletteModel> model, const Source& source,
                           std::optional<QRectF> area)
{
    Flow& flow = services.flow;
    SendRouting& routing = flow.routing();
    flow.closeTransientPanels();
    if (!area)
        area = routing.afterRect;
    routing.afterRect.reset();
    model->setStackCount(int(flow.stack().size()));
    if (!model->question())
        model->selectQuestion(routing.questionNext);

    const QPointer<AfterCaptureBar> self(this);
    const bool canMarkUp = std::holds_alternative<Payload::Image>(payload.value());
    const auto onChoice = [self, model, payload, source, area](AfterChoice choice) {
        if (self)
            self->handleChoice(choice, model, payload, source, area);
    };
    AfterCaptureView::Fields fields;
    fields.model = model;
    if (canMarkUp && !area)
        fields.thumbnail = payload.thumbnail(ThumbnailSources{services.platform.videoProbe(), &makeThumbnail});
    fields.summary = barSummary(payload, [&concealed = services.concealed](const QString& text) {
        return concealed.contains(text) || looksPrivate(text);
    });
    fields.canMarkUp = canMarkUp;
    fields.onChoice = onChoice;
    // With items waiting, the bar's send goes with them: such a send is no workflow.
    if (flow.stack().isEmpty())
        fields.onSave = [self, model]() -> std::optional<CustomAction> {
            if (!self)
                return std::nullopt;
            return self->services.flow.saveAsWorkflow(*model);
        };

    const ColorScheme scheme = services.preferences.colorScheme();
    Screens& screens = services.platform.screens();
    auto* view =
        new AfterCaptureView(std::move(fields), {services.preferences, *lists, screens, services.tips, scheme});
    auto* panel = new FloatingPanel(screens, scheme, view);
    panel->setOnEscape([onChoice] { onChoice(AfterChoice::cancel); });

    auto session = std::make_shared<BarSession>();
    session->monitor =
        std::make_unique<PanelKeyMonitor>(panel, [self, model, canMarkUp, onChoice](const QKeyEvent& key) {
            return self && self->keyDown(key, *model, canMarkUp, onChoice);
        });
    const bool makeKey = !routing.arrivesUnasked;
    if (area) {
        session->outline = std::make_unique<RegionFrame>(screens);
        // Ringed, not dimmed: the dimmed screen is a window the window manager keeps above
        // every managed one, the bar included, and without a compositor it is opaque.
        session->outline->open(false, *area);
    }
    // Runs however the bar closes; the close may come from one of its keys, still running.
    flow.panels().afterBar.show(panel, [session] {
        if (session->monitor)
            session->monitor.release()->deleteLater();
        if (session->outline)
            session->outline->close();
        session->outline.reset();
    });
    if (area)
        panel->placeBelow(*area, makeKey);
    else
        panel->centerOnScreen(makeKey);
    routing.arrivesUnasked = false;
}

bool AfterCaptureBar::keyDown(const QKeyEvent& event, PaletteModel& model, bool canMarkUp,
                              const std::function<void(AfterChoice)>& onChoice)
{
    const std::optional<KeyPress> pressed = keyPressOf(event);
    const std::optional<QString> typed = event.text().isEmpty() ? std::nullopt : std::optional(event.text());
    const quint16 code = pressed ? quint16(pressed->keyCode) : unknownKeyCode;
    // The label is the key's own, without Shift; a key known only by what it typed is read
    // by that.
    std::optional<QString> label = keyLabel(code, pressed ? std::nullopt : typed, services.platform.keyboardLayout());
    if (label)
        label = label->toLower();
    const BarKeyPress press{code, typed, label, digitForKey(code, typed),
                            event.modifiers().testFlag(Qt::ShiftModifier)};

    const BarKey::Effect effect = afterBarKeyEffect(press, barKeyState(model, canMarkUp));
    if (std::holds_alternative<BarKey::Pass>(effect))
        return false;
    if (const auto* choose = std::get_if<BarKey::Choose>(&effect))
        onChoice(choose->choice);
    else if (const auto* move = std::get_if<BarKey::MoveStop>(&effect))
        model.setStopIndex(move->index);
    else if (const auto* toggle = std::get_if<BarKey::TogglePrompt>(&effect))
        model.toggleQuestion(toggle->index);
    return true;
}

void AfterCaptureBar::handleChoice(AfterChoice choice, const std::shared_ptr<PaletteModel>& model,
                                   const Payload& payload, const Source& source, const std::optional<QRectF>& area)
{
    Flow& flow = services.flow;
    SendRouting& routing = flow.routing();
    services.usage.track(
        QStringLiteral("after_capture"),
        {{QStringLiteral("result"), rawValue(choice)}, {QStringLiteral("prompt"), model->question().has_value()}});
    flow.closeAfterCaptureBar();

    const QPointer<AfterCaptureBar> self(this);
    switch (choice) {
    case AfterChoice::send:
    case AfterChoice::voice:
        return sendOrSpeak(choice == AfterChoice::voice, *model, payload, source);
    case AfterChoice::markUp:
        // The same model comes back, so the destination and the prompt stay as they were.
        return flow.showMarkup(
            payload, source,
            [self, payload, model, source, area] {
                if (self)
                    self->show(payload, model, source, area);
            },
            [self, model, source, area](const Payload& markedUp) {
                if (self)
                    self->show(markedUp, model, source, area);
            });
    case AfterChoice::stack:
        routing.questionNext = model->chosenPromptText();
        routing.voiceNext = false;
        routing.stackNext = true;
        flow.deliver(payload, source);
        services.platform.scheduler().after(reopenListDelay, this, [self] {
            if (self && self->hooks.openSendList)
                self->hooks.openSendList();
        });
        return;
    case AfterChoice::copy:
        flow.sendToClipboard();
        return flow.deliver(payload, source);
    case AfterChoice::cancel:
        routing.questionNext.reset();
        routing.stackNext = false;
        routing.voiceNext = false;
        routing.pendingFollowUps.clear();
        // Only a recording made for this send goes; the stack stays as it is.
        if (isOwnedRecording(payload))
            HandoffsFolder::removeFile(std::get<Payload::Video>(payload.value()).url.toLocalFile());
        return;
    }
}

void AfterCaptureBar::sendOrSpeak(bool voice, PaletteModel& model, const Payload& payload, const Source& source)
{
    Flow& flow = services.flow;
    SendRouting& routing = flow.routing();
    routing.questionNext = model.isFolderStop() ? std::nullopt : model.chosenPromptText();
    if (model.isClipboardStop()) {
        // The clipboard takes this capture alone: the stack and the spoken comment wait.
        flow.sendToClipboard();
        return flow.deliver(payload, source);
    }
    const SendChoice destination = barDestination(model);
    if (!flow.stack().isEmpty()) {
        routing.voiceNext = false;
        routing.stackNext = true;
        flow.deliver(payload, source);
        if (hooks.speakAboutStack)
            hooks.speakAboutStack(destination, voice, std::nullopt);
        else
            qWarning("Sending the stack is not connected; the items stay waiting");
        return;
    }
    routing.sendChoice = destination;
    routing.stackNext = false;
    routing.voiceNext = voice;
    routing.skipPreviewOnce = true;
    flow.deliver(payload, source);
}

} // namespace quorvel
