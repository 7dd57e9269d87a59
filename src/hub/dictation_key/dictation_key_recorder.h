#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;

namespace quorvel {

class Preferences;

// One key event of our own windows while the dictation key is being recorded, in the
// stored vocabulary: a key going down, or a modifier key going down or up.
struct RecordedKeyEvent {
    enum class Kind { keyDown, flagsChanged };
    Kind kind = Kind::keyDown;
    int keyCode = 0;
    quint64 flags = 0; // keyFlag bits after the event
};

// The event a key press or release of our own windows stands for; none for a release of
// a key that is no modifier.
std::optional<RecordedKeyEvent> recordedKeyEvent(const QKeyEvent& event);

// The dictation key group's state: which key, how it works, how long it is held, and the
// recording of a new key by pressing it. While recording, the held-key trigger is paused
// in memory, so the old key starts nothing and the stored key never reads "Off"; only an
// accepted key is written.
class DictationKeyRecorder final : public QObject {
    Q_OBJECT
public:
    // The key list's "Press a key…" entry; never stored.
    static constexpr int pressAKey = -1;

    struct DelayChoice {
        double seconds;
        QString title; // English
    };
    static const QList<DelayChoice>& delayChoices();
    // The keys the list offers, in the table's order, Off first. A PC keyboard reports no
    // Fn key, so it is not among them.
    static QList<int> keyChoices();

    // `pauseTrigger(true)` holds the trigger off while a key is recorded; `false` lets it
    // take the stored key again.
    DictationKeyRecorder(Preferences& preferences, std::function<void(bool paused)> pauseTrigger,
                         QObject* parent = nullptr);
    ~DictationKeyRecorder() override;

    bool isListening() const { return listening; }
    const std::optional<QString>& problem() const { return problemText; }

    // What the key list shows: "Press a key…" while recording, else the stored key.
    int shownKey() const;
    // A key from the list is stored at once; "Press a key…" starts recording.
    void setKey(int value);
    // Ends recording and lets the trigger take the stored key again; an accepted key was
    // stored already, any other ending leaves the old key as it was.
    void stopListening(bool clearProblem);
    // Every event reaches the recorder and none goes further, whatever it does here.
    void handle(const RecordedKeyEvent& event);

    void setToggles(bool toggles);
    void setDelay(double seconds);

    QString note() const;
    QString howItWorksDetail() const;
    QString keyDetail() const;

Q_SIGNALS:
    void changed();

private:
    void accept(int keyCode);

    Preferences& preferences;
    std::function<void(bool)> pauseTrigger;
    bool listening = false;
    std::optional<QString> problemText;
};

} // namespace quorvel
