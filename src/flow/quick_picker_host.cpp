// The quick picker's host: the panel, its keys and what each of its choices does.

#include "flow/quick_picker_host.h"

#include "capture/image_thumbnail.h"
#include "delivery/handoff.h"
#include "delivery/pasteboard_items.h"
#include "flow/flow.h"
#include "input/key_labels.h"
#include "model/agents/agent_registry.h"
#include "model/history/handoffs_folder.h"
#include "model/history/history.h"
#include "model/payloads/paste_trace.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_dismisser.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/qt_key_events.h"
#include "sendlist/picker_model.h"
#include "sendlist/picker_rows.h"
#include "sendlist/quick_picker_view.h"
#include "services/usage_notes.h"

#include <QKeyEvent>

namespace quorvel {

namespace {

using namespace listKeys;
constexpr double copiedLifetime = 2.5;

// The picker's local key monitor: keys reach it only while its panel has the focus.
class PickerKeys final : public QObject {
public:
    PickerKeys(QWidget* panel, std::function<bool(quint16, std::optional<QString>)> keyDown)
        : keyDown(std::move(keyDown))
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<QString> typed = key->text().isEmpty() ? std::nullopt : std::optional(key->text());
        const auto press = keyPressOf(*key);
        if (!press && !typed)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key so that no shortcut takes it before the press arrives.
            event->accept();
            return false;
        }
        // A key known only by what it typed is read by that alone.
        const quint32 code = press ? press->keyCode : unknownKeyCode;
        return keyDown(quint16(code), typed);
    }

private:
    std::function<bool(quint16, std::optional<QString>)> keyDown;
};

std::optional<QImage> thumbnailOf(const Payload& payload, const VideoProbe& probe)
{
    if (std::holds_alternative<Payload::Video>(payload.value()))
        return std::nullopt;
    return payload.thumbnail(ThumbnailSources{probe, &makeThumbnail});
}

} // namespace

struct QuickPickerSession {
    std::shared_ptr<PickerModel> model;
    Payload payload;
    std::optional<RunningApplication> app;
    std::unique_ptr<QObject> keys; // the panel's own keys
    std::unique_ptr<PanelDismisser> dismisser;
};

PickerKey::Effect PickerKey::effect(quint16 keyCode, const std::optional<QString>& label, std::optional<int> digit,
                                    const PickerModel& model)
{
    switch (keyCode) {
    case returnKey:
    case enterKey:
        if (model.target(model.index()))
            return Pick{model.index()};
        if (model.isFolderRow(model.index()))
            return Save{};
        return Ignore{};
    case escapeKey:
        return Cancel{};
    case downKey:
        return Highlight{std::max(0, std::min(model.index() + 1, model.lastRow()))};
    case upKey:
        return Highlight{std::max(0, model.index() - 1)};
    default:
        break;
    }
    if (label == QStringLiteral("S"))
        return Save{};
    if (digit && *digit >= 1 && *digit <= 9 && *digit <= model.targetCount())
        return Pick{*digit - 1};
    return Pass{};
}

void Flow::showQuickPicker(const Payload& payload, const std::optional<RunningApplication>& app,
                           std::shared_ptr<PickerModel> model)
{
    closeTransientPanels();
    // Only the picker of every destination offers the folder; a question between two
    // agents stays a question between two agents.
    if (!model) {
        model = PickerModel::forCapture(services.registry, services.platform.defaults(), pickerSources.chatTabs);
        model->hasFolder = true;
    }

    auto session = std::make_shared<QuickPickerSession>(QuickPickerSession{model, payload, app, nullptr, nullptr});

    QPointer<Flow> self(this);
    const ColorScheme scheme = services.preferences.colorScheme();
    QuickPickerView::Fields fields{
        .model = model,
        .payload = payload,
        .thumbnail = thumbnailOf(payload, services.platform.videoProbe()),
        .onPick =
            [self](const AgentTarget& target) {
                if (self)
                    self->pickerPicked(target);
            },
        .onCopy =
            [self] {
                if (self)
                    self->pickerCopy();
            },
        .onSave =
            [self] {
                if (self)
                    self->pickerSave();
            },
        .folder = pickerSources.folder,
        .onCancel =
            [self] {
                if (self)
                    self->dropCapture();
            },
    };
    auto* panel = new FloatingPanel(services.platform.screens(), scheme,
                                    new QuickPickerView(std::move(fields), pickerViewServices(payload, scheme)));
    panel->setOnEscape([self] {
        if (self)
            self->dropCapture();
    });
    QPointer<FloatingPanel> panelRef(panel);
    model->onChange = [panelRef] {
        if (panelRef)
            panelRef->centerOnScreen(true);
    };
    session->keys = std::make_unique<PickerKeys>(
        panel, [self](quint16 code, std::optional<QString> typed) { return self && self->pickerKeyDown(code, typed); });
    picker = session;
    // Runs when the panel closes, whoever closes it, and may run while the flow goes away:
    // it touches only the picker's own state.
    shown.preview.show(panel, [session] {
        // The close may come from one of these keys, still on the stack.
        if (session->keys)
            session->keys.release()->deleteLater();
        if (session->dismisser)
            session->dismisser->remove();
        session->model->onChange = nullptr;
    });
    panel->centerOnScreen(true);
    // An outside click only closes the picker: the follow-ups and the recording stay.
    session->dismisser = std::make_unique<PanelDismisser>(services.platform.inputMonitor(), *panel, [self] {
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    self->closeQuickPicker();
            },
            Qt::QueuedConnection);
    });
}

QuickPickerView::Services Flow::pickerViewServices(const Payload& payload, ColorScheme scheme)
{
    QPointer<Flow> self(this);
    return {
        .tips = services.tips,
        .scheme = scheme,
        .detail = pickerDetail(payload, pickerSources.concealed, payload.summary(services.platform.videoProbe())),
        .isRunning = [self](const AgentTarget& target) { return self && self->services.targets.runningApp(target); },
        .icon =
            [self](const AgentTarget& target) {
                if (!self)
                    return QImage();
                const auto icon = self->services.targets.icon(target);
                return icon ? icon->pixmap(44).toImage() : QImage();
            },
    };
}

QWidget* Flow::quickPickerPreview(const Payload& payload, ColorScheme scheme)
{
    QuickPickerView::Fields fields{
        .model = PickerModel::forCapture(services.registry, services.platform.defaults(), pickerSources.chatTabs),
        .payload = payload,
        .thumbnail = std::nullopt,
        .onPick = [](const AgentTarget&) {},
        .onCopy = [] {},
        .onSave = {}, // no folder row: nothing is saved from a preview
        .folder = pickerSources.folder,
        .onCancel = [] {},
    };
    return new QuickPickerView(std::move(fields), pickerViewServices(payload, scheme));
}

void Flow::closeQuickPicker()
{
    if (!picker.expired())
        shown.preview.close();
}

std::optional<Payload> Flow::quickPickerPayload() const
{
    if (const auto session = picker.lock())
        return session->payload;
    return std::nullopt;
}

bool Flow::pickerKeyDown(quint16 keyCode, const std::optional<QString>& characters)
{
    const auto session = picker.lock();
    if (!session)
        return false;
    const PickerModel& model = *session->model;
    const auto label = keyLabel(keyCode, characters, services.platform.keyboardLayout());
    const auto effect = PickerKey::effect(keyCode, label, digitForKey(keyCode, characters), model);
    if (std::holds_alternative<PickerKey::Pass>(effect))
        return false;
    if (const auto* pick = std::get_if<PickerKey::Pick>(&effect))
        pickerPicked(*model.target(pick->row));
    else if (std::holds_alternative<PickerKey::Save>(effect))
        pickerSave();
    else if (std::holds_alternative<PickerKey::Cancel>(effect))
        dropCapture();
    else if (const auto* highlight = std::get_if<PickerKey::Highlight>(&effect))
        session->model->setIndex(highlight->row);
    return true;
}

void Flow::pickerPicked(const AgentTarget& target)
{
    const auto session = picker.lock();
    if (!session)
        return;
    closeQuickPicker();
    const bool sends = takeSendFlag();
    if (steps.handOff)
        steps.handOff(session->payload, target, session->app, sends);
}

void Flow::pickerSave()
{
    const auto session = picker.lock();
    if (!session)
        return;
    closeQuickPicker();
    QList<Payload> items{session->payload};
    items.append(send.pendingFollowUps);
    send.pendingFollowUps.clear();
    if (steps.saveToFolder)
        steps.saveToFolder(items, session->app, false);
}

void Flow::pickerCopy()
{
    if (const auto session = picker.lock())
        copyInstead(session->payload, session->app, [this] { closeQuickPicker(); });
}

bool Flow::copyInstead(const Payload& payload, const RouteSteps::Source& source,
                       const std::function<void()>& closePanel)
{
    // A refused write is never told as copied: it is reported as the routing reports it,
    // and the panel stays for another choice.
    if (!services.pasteboard.writePasteboard(payload, std::nullopt)) {
        reportClipboardWrite(false, payload, source);
        return false;
    }
    closePanel();
    if (outcomeLinks.markToast)
        outcomeLinks.markToast();
    const auto thumbnail = thumbnailOf(payload, services.platform.videoProbe());
    services.usage.track(QStringLiteral("paste_result"),
                         PasteTrace::usageProperties(std::nullopt, DeliveryOutcome::copied(), services.handoff.trace(),
                                                     payload.kindName().toLower(),
                                                     [](const std::optional<QString>& name) { return name; }));
    playNamedSound(QStringLiteral("Tink"));
    services.history.add(payload, std::nullopt, QStringLiteral("Copied"));
    ResultView::Fields copied;
    copied.title = QStringLiteral("Copied");
    copied.thumbnail = thumbnail.value_or(QImage());
    copied.lifetime = copiedLifetime;
    presentResult(std::move(copied));
    return true;
}

void Flow::dropCapture()
{
    const auto session = picker.lock();
    if (!session)
        return;
    closeQuickPicker();
    send.pendingFollowUps.clear();
    if (const auto* video = std::get_if<Payload::Video>(&session->payload.value()); video && video->ownedByApp)
        HandoffsFolder::removeFile(video->url.toLocalFile());
}

} // namespace quorvel
