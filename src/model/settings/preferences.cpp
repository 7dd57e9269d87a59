#include "model/settings/preferences.h"

#include "platform/defaults.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace quorvel {

namespace {

// The store's reads with the fallbacks of each kind of setting. A value of another type
// reads as the kind's zero, as the store's own typed reads would give.
class SettingsReader {
public:
    explicit SettingsReader(Defaults& store)
        : store(store)
    {
    }

    bool flag(const QString& key) const { return store.boolean(key).value_or(false); }
    // `absent` only when the key holds nothing at all.
    bool flag(const QString& key, bool absent) const { return store.contains(key) ? flag(key) : absent; }
    // `fallback` unless the key holds a Bool.
    bool flagOr(const QString& key, bool fallback) const { return store.boolean(key).value_or(fallback); }
    // The default is registered with the store first, so every reader of the store sees it.
    bool registeredFlag(const QString& key, bool registered) const
    {
        store.registerDefaults({{key, registered}});
        return flag(key);
    }

    int whole(const QString& key) const
    {
        const qint64 value = store.integer(key).value_or(0);
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    int whole(const QString& key, int absent) const { return store.contains(key) ? whole(key) : absent; }
    int registeredWhole(const QString& key, int registered) const
    {
        store.registerDefaults({{key, registered}});
        return whole(key);
    }

    double number(const QString& key, double absent) const
    {
        if (!store.contains(key))
            return absent;
        if (const auto real = store.real(key))
            return *real;
        return double(store.integer(key).value_or(0));
    }

    // Nothing unless the key holds a list whose every entry is a text.
    std::optional<QStringList> texts(const QString& key) const
    {
        const auto list = store.list(key);
        if (!list)
            return std::nullopt;
        QStringList texts;
        for (const QVariant& entry : *list) {
            if (Defaults::typeOf(entry) != Defaults::Type::text)
                return std::nullopt;
            texts.append(entry.toString());
        }
        return texts;
    }

    OptionalText text(const QString& key) const { return store.text(key); }

    // Only the exact raw value of a case reads as that case.
    template <typename Choice> Choice choice(const QString& key, Choice absent) const
    {
        const auto raw = store.text(key);
        return raw ? fromRawValue<Choice>(*raw).value_or(absent) : absent;
    }

    // Entries that name no feature are skipped, so an empty list stays empty.
    FeatureSet features(const QString& key, const FeatureSet& fallback) const
    {
        const auto raw = texts(key);
        if (!raw)
            return fallback;
        FeatureSet features;
        for (const QString& entry : *raw)
            if (const auto feature = fromRawValue<Feature>(entry))
                features.insert(*feature);
        return features;
    }

    std::optional<BoolDictionary> flags(const QString& key) const
    {
        const auto dictionary = store.dictionary(key);
        return dictionary ? boolDictionary(*dictionary) : std::nullopt;
    }

private:
    Defaults& store;
};

QVariant storedForm(bool value)
{
    return value;
}

QVariant storedForm(int value)
{
    return qint64(value);
}

QVariant storedForm(double value)
{
    return value;
}

QVariant storedForm(const QStringList& value)
{
    return value;
}

QVariant storedForm(const OptionalText& value)
{
    return value ? QVariant(*value) : QVariant();
}

template <typename Choice>
requires std::is_enum_v<Choice> QVariant storedForm(Choice value)
{
    return rawValue(value);
}

QVariant storedForm(const FeatureSet& value)
{
    return rawValues(value);
}

template <typename Record> QVariant storedForm(const QList<Record>& records)
{
    return QVariant::fromValue(records);
}

QVariant storedForm(const BoolDictionary& value)
{
    QVariantMap dictionary;
    for (auto it = value.begin(); it != value.end(); ++it)
        dictionary.insert(it.key(), it.value());
    return dictionary;
}

// The stored prompts as far as they read; the migration from the older list of
// questions when there are none, or none of them reads.
QList<Prompt> readPrompts(const StoredRecordList<Prompt>& stored, const SettingsReader& read)
{
    const auto reading = stored.read();
    if (reading.found && (reading.whole || !reading.records.isEmpty()))
        return reading.records;
    return Prompt::fromOldQuestions(read.texts(QStringLiteral("questions")));
}

} // namespace

std::optional<ColorScheme> schemeOf(Theme theme)
{
    switch (theme) {
    case Theme::light:
        return ColorScheme::light;
    case Theme::dark:
        return ColorScheme::dark;
    case Theme::system:
        break;
    }
    return std::nullopt;
}

FeatureSet allFeatures()
{
    const auto cases = allCases<Feature>();
    return FeatureSet(cases.begin(), cases.end());
}

QStringList rawValues(const FeatureSet& features)
{
    QStringList raw;
    for (const Feature feature : features)
        raw.append(rawValue(feature));
    return raw;
}

Preferences::Preferences(Defaults& store, const Appearance& appearance, QObject* parent)
    : QObject(parent)
    , store(store)
    , appearance(appearance)
    , storedPrompts(store, QStringLiteral("prompts"))
    , storedCustomActions(store, QStringLiteral("customActions"))
    , storedRoutes(store, QStringLiteral("routes"))
{
    const SettingsReader read(store);
#define QUORVEL_READ_SETTING(Type, name, Name, defaultValue, reading)                                                  \
    {                                                                                                                  \
        [[maybe_unused]] const QString key = QStringLiteral(#name);                                                    \
        [[maybe_unused]] const Type fallback = default##Name();                                                        \
        name##Value = reading;                                                                                         \
    }
    QUORVEL_PREFERENCES(QUORVEL_READ_SETTING)
#undef QUORVEL_READ_SETTING
}

template <typename T>
void Preferences::assign(T& field, const T& value, const QString& key, void (Preferences::*changed)())
{
    const QVariant stored = storedForm(value);
    Q_EMIT settingAssigned(key, stored);
    field = value;
    write(key, value);
    Q_EMIT(this->*changed)();
}

template <typename T> void Preferences::write(const QString& key, const T& value)
{
    store.set(key, storedForm(value));
}

void Preferences::write(const QString&, const QList<Prompt>& value)
{
    storedPrompts.write(value);
}

void Preferences::write(const QString&, const QList<CustomAction>& value)
{
    storedCustomActions.write(value);
}

void Preferences::write(const QString&, const QList<Route>& value)
{
    storedRoutes.write(value);
}

#define QUORVEL_DEFINE_SETTING(Type, name, Name, defaultValue, reading)                                                \
    void Preferences::set##Name(const Type& value)                                                                     \
    {                                                                                                                  \
        assign(name##Value, value, QStringLiteral(#name), &Preferences::name##Changed);                                \
    }                                                                                                                  \
    Type Preferences::default##Name()                                                                                  \
    {                                                                                                                  \
        return defaultValue;                                                                                           \
    }
QUORVEL_PREFERENCES(QUORVEL_DEFINE_SETTING)
#undef QUORVEL_DEFINE_SETTING

bool Preferences::previewOn(PreviewKind kind) const
{
    return previewFlagsValue.value(rawValue(kind), false);
}

void Preferences::setPreview(PreviewKind kind, bool on)
{
    previewFlagsValue.insert(rawValue(kind), on);
    store.set(QStringLiteral("previewFlags"), storedForm(previewFlagsValue));
    Q_EMIT previewFlagsChanged();
}

ColorScheme Preferences::colorScheme() const
{
    return schemeOf(themeValue).value_or(appearance.effectiveScheme());
}

} // namespace quorvel
