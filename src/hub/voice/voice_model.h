#pragma once

#include "input/speech_support.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class Preferences;
class SpeechRecognizer;

// What the Voice page loads for one chosen language.
struct VoiceLoad {
    QList<SpeechLanguage> languages;
    SpeechAvailability availability;
};

// Loads the languages and whether the chosen language (none: the default one) can be
// listened to. Returns at once and calls `done` later on the main thread; `done` may be
// called after the asker is gone, and then does nothing.
using VoiceLoader = std::function<void(const std::optional<QString>& localeID, std::function<void(VoiceLoad)> done)>;

// Reads the speech engine's model folders off the main thread.
VoiceLoader speechEngineLoader(const SpeechRecognizer& recognizer, QString defaultLocale);

// The Voice page's state: the language entries, and what is said under them about the
// chosen language. It loads again whenever the language setting changes; a load that an
// earlier choice started and that ends late is dropped, so the note always speaks of the
// language chosen now.
class VoiceModel final : public QObject {
    Q_OBJECT
public:
    struct Entry {
        std::optional<QString> value; // none: the system language
        QString title;

        bool operator==(const Entry&) const = default;
    };
    struct Note {
        enum class Kind { none, ready, needsModel, unavailable };
        Kind kind = Kind::none;
        QString title;
        QString detail;

        bool operator==(const Note&) const = default;
    };

    VoiceModel(Preferences& preferences, VoiceLoader loader, QString defaultLocale, QObject* parent = nullptr);
    ~VoiceModel() override;

    QList<Entry> entries() const;
    std::optional<QString> selection() const;
    void choose(const std::optional<QString>& localeID);
    Note note() const;
    const std::optional<SpeechAvailability>& availability() const { return loaded; }

    // The spoken commands, named in order and set apart by two blanks.
    static QString commandNames();
    // How to say them: in English, or in Polish too once a Polish speech model is here.
    QString commandsIntro() const;

Q_SIGNALS:
    void changed();

private:
    void load();

    Preferences& preferences;
    VoiceLoader loader;
    QString defaultLocale;
    QList<SpeechLanguage> languages;
    std::optional<SpeechAvailability> loaded;
    // Shared with the loads in flight: they finish into the model only while it lives and
    // only when no later load started meanwhile.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

} // namespace quorvel
