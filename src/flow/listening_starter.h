#pragma once

#include "flow/panel_slot.h"
#include "input/speech_listening.h"
#include "input/speech_support.h"
#include "input/voice_commands.h"
#include "model/app_action.h"
#include "platform/scheduler.h"
#include "platform/workspace.h"
#include "review/listening/listening_model.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class Flow;
class MicLevel;
class Platform;
class Preferences;
struct Starters;

// Why a listening ended without handing on words.
enum class ListeningMiss {
    cancelled, // the user's close button, Escape or second trigger
    notStarted, // language, permission, microphone or the listener's start
    failed, // the listener broke down
};

// What one spoken input asks of the listening machinery. Exactly one ending runs: `onWords`
// with the final words (possibly empty), or `onMissed` with the reason there are none.
struct ListeningRequest {
    AppAction kind = AppAction::dictate; // dictate or voiceCommand
    QString title; // English; shown translated in the panel's bar
    QString hint; // English; shown until the first words arrive
    std::optional<QString> doneTitle; // the finish button; none without it
    std::function<void(const QString& words)> onWords;
    std::function<void(const QString& text)> onPartial;
    std::function<void(ListeningMiss reason)> onMissed;
    // The listening is stopped (and its words judged) this long after its listener started.
    std::optional<Scheduler::Duration> timeLimit;
};

// What the listening starter works with; all of it outlives the starter.
struct ListeningServices {
    using AvailabilityCheck = std::function<SpeechAvailability()>;
    using AvailabilityDone = std::function<void(SpeechAvailability)>;

    Flow& flow;
    Platform& platform;
    Preferences& preferences;
    MicLevel& micLevel;
    // Ends the running recording, keeping or throwing away its movie.
    std::function<void(bool discard)> stopRecording;
    // Shows the main window on its Voice page.
    std::function<void()> openVoiceSettings;
    // The user's first preferred language; unset, the desktop's.
    std::function<QString()> defaultLocale;
    // The language the application's texts are shown in ("pl"); unset, the desktop's.
    std::function<std::optional<QString>()> firstLocalization;
    // Runs the language check off the main thread and hands its answer to `done` on the
    // main thread; unset, the thread pool runs it.
    std::function<void(AvailabilityCheck check, AvailabilityDone done)> runCheck;
    // Makes the listener of one listening; unset, the streaming recogniser over the
    // desktop's microphone (voice commands listen for the command phrases only).
    std::function<std::unique_ptr<SpeechListening>(AppAction kind)> makeListener;
    // Fetches the speech model of a language and calls back on the main thread with
    // none, or the error's description; unset, there is nothing to fetch on this desktop.
    std::function<void(const QString& locale, std::function<void(const std::optional<QString>& error)> done)>
        downloadModel;
};

// Every spoken input of the send flow: dictation (the action, the held or tapped
// dictation key, "Try again"), voice commands, and the listening that the spoken notes
// about captures ask for. At most one listening at a time, marked by the flow's
// `listeningKind` from the request until the end: the language and permission checks,
// the listener with its panel, and the ways a listening ends. Main thread.
class ListeningStarter final : public QObject {
    Q_OBJECT
public:
    static constexpr auto commandTimeLimit = std::chrono::milliseconds(6000);
    static constexpr double nothingDoneLifetime = 5.0;

    explicit ListeningStarter(ListeningServices services, QObject* parent = nullptr);
    ~ListeningStarter() override;

    // Makes it the flow's starter of dictation and voice commands.
    void connectTo(Starters& starters);

    // Dictation: starts one, or finishes the running one.
    void startDictation(const QString& hint);
    // The dictation key: held down, tapped, and let go after a hold.
    void startHoldDictation();
    void startTapDictation();
    void releaseHeldKey();
    // Voice commands: listens for one, or abandons the running listening.
    void startVoiceCommand();

    // Starts a listening for another part (a note spoken about a capture or the stack).
    // Refused, with `onMissed(notStarted)`, while another listening runs.
    void listen(ListeningRequest request);
    // The panel's finish button: the listener ends and hands on what it heard.
    void stopListening();
    // The panel's close button and Escape: nothing is handed on.
    void cancelListening();

    bool isListening() const { return speech != nullptr; }
    bool dictatingFromHold() const { return fromHold; }
    bool stopWhenReady() const { return stopPending; }
    // While a listener runs: its panel and the panel's model.
    FloatingPanel* sessionPanel() const { return panel.panel(); }
    ListeningModel* sessionModel() const { return model; }

private:
    // One listening, from its request until its end.
    struct Active {
        ListeningRequest request;
    };

    void begin(ListeningRequest request);
    void prepareListening(const std::shared_ptr<Active>& active);
    void availabilityKnown(const std::shared_ptr<Active>& active, const SpeechAvailability& availability);
    void startListening(const std::shared_ptr<Active>& active, const std::optional<SpeechProblem>& problem,
                        const QString& locale);
    void listeningUpdated(const std::shared_ptr<Active>& active, const QString& text);
    void listeningEnded(const std::shared_ptr<Active>& active, const SpeechResult& result);
    // Drops every mark of the listening; none of its handlers runs afterwards.
    void endListening();
    // Ends the listening, explains why when asked, then tells the requester no words come.
    void miss(ListeningMiss reason, const std::function<void()>& explain);
    bool isCurrent(const std::shared_ptr<Active>& active) const { return active && active == current; }
    std::unique_ptr<SpeechListening> makeListener(AppAction kind);

    // Readiness panels.
    void showSpeechUnavailable(const QString& wanted, const QList<SpeechLanguage>& alternatives);
    void offerSpeechDownload(const QString& locale);
    void downloadSpeechModel(const QString& name, const QString& locale);
    void showCantListen(const SpeechProblem& problem);
    void showNothingDone(const QString& title, const QString& message, std::function<void()> tryAgain);

    void finishDictation(const QString& words, const std::optional<RunningApplication>& source);
    void beginDictationFromKey(const QString& source, const QString& hint);
    void checkPartialCommand(const QString& text, const std::shared_ptr<bool>& handled);
    void handleVoiceCommand(const QString& words, const std::shared_ptr<bool>& handled);
    void runVoiceCommand(VoiceCommand command);

    ListeningServices services;
    QPointer<Flow> flow;
    std::shared_ptr<Active> current; // from the request until the end
    std::unique_ptr<SpeechListening> speech;
    PanelSlot panel;
    QPointer<ListeningModel> model;
    ScopedTimer timeLimit;
    bool fromHold = false;
    bool stopPending = false;
};

} // namespace quorvel
