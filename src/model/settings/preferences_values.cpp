#include "model/settings/preferences_values.h"

#include "platform/defaults.h"

#include <QTextBoundaryFinder>

namespace quorvel {

namespace {

template <typename Dictionary>
std::optional<Dictionary> typedDictionary(const QVariantMap& dictionary, Defaults::Type wanted)
{
    Dictionary typed;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (Defaults::typeOf(it.value()) != wanted)
            return std::nullopt;
        typed.insert(it.key(), it.value().template value<typename Dictionary::mapped_type>());
    }
    return typed;
}

} // namespace

RecordingSound readRecordingSound(const Defaults& store)
{
    if (const auto raw = store.text(QStringLiteral("recordingSound")))
        if (const auto sound = fromRawValue<RecordingSound>(*raw))
            return *sound;
    return store.boolean(QStringLiteral("includeSystemAudio")).value_or(false) ? RecordingSound::microphone
                                                                               : RecordingSound::off;
}

std::optional<BoolDictionary> boolDictionary(const QVariantMap& dictionary)
{
    return typedDictionary<BoolDictionary>(dictionary, Defaults::Type::boolean);
}

std::optional<IntDictionary> intDictionary(const QVariantMap& dictionary)
{
    return typedDictionary<IntDictionary>(dictionary, Defaults::Type::integer);
}

QSet<QString> distinctCharacters(const QString& text)
{
    QSet<QString> characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        characters.insert(text.mid(start, end - start));
        start = end;
    }
    return characters;
}

} // namespace quorvel
