#pragma once

#include "delivery/save_folder.h"
#include "flow/bar_choices.h"
#include "flow/send_list_session.h"
#include "flow/spoken_follow_up.h"
#include "flow/waiting_stack.h"
#include "flow_fixture.h"
#include "input/hotkey_center.h"
#include "input/list_tap.h"
#include "model/history/handoffs_folder.h"

#include <QFile>

namespace quorvel::test {

// A payload in a line a test can compare: the text of a text, the name of a picture, else
// the name of its kind.
inline QString payloadLine(const Payload& payload)
{
    if (const auto* text = std::get_if<Payload::Text>(&payload.value()))
        return QStringLiteral("text: ") + text->text;
    if (const auto* image = std::get_if<Payload::Image>(&payload.value()))
        return QStringLiteral("picture: ") + image->name.value_or(QString::fromLatin1(image->png));
    if (const auto* files = std::get_if<Payload::Files>(&payload.value())) {
        QStringList paths;
        for (const QUrl& url : files->urls)
            paths.append(url.toLocalFile());
        return QStringLiteral("files: ") + paths.join(QLatin1Char(' '));
    }
    return payload.kindName();
}

inline QStringList payloadLines(const QList<Payload>& payloads)
{
    QStringList lines;
    for (const Payload& payload : payloads)
        lines.append(payloadLine(payload));
    return lines;
}

// The send flow with the stack, the bar after a capture and the spoken follow-up connected
// as the application connects them, over a usual agent; the hand-off, the folder and the
// listening only note what they are given.
class StackFlowTest : public FlowTest {
protected:
    // What one hand-off or save was given: the main payload, then its follow-ups.
    struct Sent {
        QString how; // "handOff", "preview", "folder"
        QList<Payload> payloads;
    };

    StackFlowTest()
    {
        chat = desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
        desktop.defaults().set(QStringLiteral("lastAgentID"), QStringLiteral("com.openai.chat"));
        registry.start();
        flow.setSoundPlayer([this](const QString& name) { sounds.append(name); });
        RouteSteps& steps = flow.routeSteps();
        steps.pushOnStack = [this](const Payload& payload) { stack.push(payload); };
        steps.showAfterCaptureBar = [this](const Payload& payload, std::shared_ptr<PaletteModel> model,
                                           const RouteSteps::Source& source) {
            bar.show(payload, std::move(model), source, std::nullopt);
        };
        steps.askFollowUp = [this](const Payload& payload, const RouteSteps::Source& source, bool stacking) {
            followUp.ask(payload, source, stacking);
        };
        steps.handOff = [this](const Payload& payload, const auto&, const auto&, bool) { note("handOff", payload); };
        steps.showPreview = [this](const Payload& payload, const auto&, const auto&) { note("preview", payload); };
        steps.saveToFolder = [this](const QList<Payload>& items, const auto&, bool) {
            sent.append({QStringLiteral("folder"), items});
        };
        stack.speakAboutStack = [this](const SendChoice& choice, bool voice, const std::optional<QString>& text) {
            session.speakAboutStack(choice, voice, text);
        };
        followUp.setListen([this](const StackNoteListening& request) { listening = request; });
    }

    ~StackFlowTest() override { HandoffsFolder::removeAll(); }

    void note(const char* how, const Payload& payload)
    {
        QList<Payload> payloads{payload};
        payloads.append(flow.routing().pendingFollowUps);
        sent.append({QString::fromLatin1(how), payloads});
    }

    static Payload picture(const char* name)
    {
        return Payload::Image{QByteArray(name), QSizeF(4, 3), QString::fromLatin1(name)};
    }

    // A recording the application made, in its handoffs folder.
    static Payload ownRecording(const QString& baseName)
    {
        const auto url = HandoffsFolder::save(QByteArray("movie"), baseName, QStringLiteral("mp4"));
        return Payload::Video{url.value_or(QUrl()), true};
    }

    std::shared_ptr<PaletteModel> barModel()
    {
        return PaletteModel::make(
            PaletteModel::Services{preferences, desktop.defaults(), registry, targets, concealed, saveFolder, {}},
            std::nullopt, int(flow.stack().size()));
    }

    static int stopOf(const PaletteModel& model, PaletteStop::Kind kind)
    {
        for (int index = 0; index < model.stops().size(); ++index)
            if (model.stops().at(index).kind == kind)
                return index;
        return -1;
    }

    RunningApplication chat;
    QStringList sounds;
    QList<Sent> sent;
    std::optional<StackNoteListening> listening;
    int listsOpened = 0;

    HotkeyCenter hotkeys{{desktop.hotKeys(), preferences, desktop.defaults(), desktop.systemShortcuts(),
                          desktop.workspace(), desktop.scheduler()}};
    SaveFolder saveFolder{desktop.defaults(), [](const FolderPickerRequest&, auto done) { done(std::nullopt); }};
    ListTap tap{desktop.inputGrab(), desktop.screens()};
    WaitingStack stack{{flow, desktop, preferences, hotkeys, tips, concealed}};
    SendListSession session{
        flow,
        SendListSession::Services{
            desktop,
            PaletteModel::Services{preferences, desktop.defaults(), registry, targets, concealed, saveFolder, {}}, tips,
            timing, &tap},
        SendListSession::Hooks{
            {},
            {},
            {},
            [this](const std::optional<QString>& words, const std::optional<QString>& text, const QList<Payload>& items,
                   const SendChoice& choice,
                   const std::optional<RunningApplication>& source) { stack.send(words, text, items, choice, source); },
            [this](bool removeFiles) { stack.discard(removeFiles); },
            [this] { stack.changed(); },
            [this](const StackNoteListening& request) { listening = request; },
            {}}};
    AfterCaptureBar bar{{flow, desktop, preferences, usage, tips, concealed},
                        {[this] { ++listsOpened; },
                         [this](const SendChoice& choice, bool voice, const std::optional<QString>& text) {
                             session.speakAboutStack(choice, voice, text);
                         }}};
    SpokenFollowUp followUp{flow, preferences};
};

} // namespace quorvel::test
