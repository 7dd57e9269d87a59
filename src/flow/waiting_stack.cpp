#include "flow/waiting_stack.h"

#include "capture/concealed_texts.h"
#include "capture/image_thumbnail.h"
#include "capture/private_text.h"
#include "flow/flow.h"
#include "flow/question_join.h"
#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "platform/platform.h"
#include "review/stack/stack_view.h"

namespace quorvel {

QList<Payload> mergeStackItems(const QList<Payload>& items, const std::optional<QString>& note)
{
    QList<Payload> merged;
    QStringList texts;
    for (const Payload& item : items) {
        if (const auto* text = std::get_if<Payload::Text>(&item.value()))
            texts.append(text->text);
        else if (const auto* link = std::get_if<Payload::Link>(&item.value()))
            texts.append(pageText(*link));
        else
            merged.append(item);
    }
    if (note && !note->isEmpty())
        texts.append(*note);
    // Joined as they are: an empty stacked text still keeps its paragraph.
    if (!texts.isEmpty())
        merged.append(Payload::Text{texts.join(QStringLiteral("\n\n"))});
    return merged;
}

WaitingStack::WaitingStack(Services services, QObject* parent)
    : QObject(parent)
    , services(services)
{
}

WaitingStack::~WaitingStack()
{
    services.flow.panels().stack.close();
}

void WaitingStack::push(const Payload& payload)
{
    services.flow.stack().append(payload);
    panelModel.setItems(services.flow.stack());
    services.flow.playNamedSound(QStringLiteral("Pop"));
    showPanel();
}

void WaitingStack::discard(bool removeFiles)
{
    if (removeFiles) {
        // Only recordings made for these captures; a video the user picked is theirs. The
        // handoffs folder refuses any path outside it.
        for (const Payload& item : std::as_const(services.flow.stack()))
            if (const auto* video = std::get_if<Payload::Video>(&item.value()); video && video->ownedByApp)
                HandoffsFolder::removeFile(video->url.toLocalFile());
    }
    services.flow.stack().clear();
    panelModel.setItems({});
    services.flow.panels().stack.close();
}

void WaitingStack::changed()
{
    panelModel.setItems(services.flow.stack());
    if (services.flow.stack().isEmpty())
        services.flow.panels().stack.close();
    else
        showPanel();
}

void WaitingStack::send(const std::optional<QString>& words, const std::optional<QString>& text,
                        const QList<Payload>& items, const SendChoice& choice,
                        const std::optional<RunningApplication>& source)
{
    const QList<Payload> payloads = mergeStackItems(items, joinTexts({text, words}));
    if (payloads.isEmpty())
        return;
    SendRouting& routing = services.flow.routing();
    routing.stackNext = false;
    routing.voiceNext = false;
    routing.sendChoice = choice;
    routing.pendingFollowUps = payloads.mid(1);
    services.flow.deliver(payloads.first(), source);
}

void WaitingStack::sendFromPanel()
{
    // The panel names no destination: it always sends to the usual one.
    if (speakAboutStack)
        speakAboutStack(SendChoice{}, false, std::nullopt);
    else
        qWarning("Sending the stack is not connected; the items stay waiting");
}

void WaitingStack::clearFromPanel()
{
    discard(true);
}

void WaitingStack::hidePanel()
{
    if (FloatingPanel* panel = services.flow.panels().stack.panel())
        panel->hide();
}

void WaitingStack::showPanel()
{
    FloatingPanel* panel = services.flow.panels().stack.panel();
    if (!panel) {
        const QPointer<WaitingStack> self(this);
        const auto whenAlive = [self](void (WaitingStack::*action)()) {
            return [self, action] {
                if (self)
                    (self.data()->*action)();
            };
        };
        Platform& platform = services.platform;
        const ConcealedTexts& concealed = services.concealed;
        StackChipSources chips{
            [&probe = platform.videoProbe()](const Payload& payload) {
                return payload.thumbnail(ThumbnailSources{probe, &makeThumbnail});
            },
            [&concealed](const QString& text) { return concealed.contains(text) || looksPrivate(text); },
        };
        const ColorScheme scheme = services.preferences.colorScheme();
        auto* view = new StackView({panelModel, whenAlive(&WaitingStack::sendFromPanel),
                                    whenAlive(&WaitingStack::clearFromPanel), whenAlive(&WaitingStack::hidePanel)},
                                   {services.hotkeys, platform.keyboardLayout(), services.preferences, services.tips,
                                    scheme, std::move(chips)});
        panel = new FloatingPanel(platform.screens(), scheme, new PanelChrome(view));
        services.flow.panels().stack.show(panel);
    }
    // Every push brings a hidden or moved panel back to its place.
    panel->follow(&panelModel, &StackModel::itemsChanged);
    panel->placeAtRightEdge(services.preferences.panelCorner());
}

} // namespace quorvel
