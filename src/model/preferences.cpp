#include "preferences.h"

#include "platform/defaults.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace quorvel {

namespace {

const QString maxRecordingMinutesKey = QStringLiteral("maxRecordingMinutes");
const QString playSoundsKey = QStringLiteral("playSounds");
const QString dimScreenKey = QStringLiteral("dimScreen");
const QString keepHistoryKey = QStringLiteral("keepHistory");

constexpr int defaultHoldToDictateKey = 54; // right Command
constexpr double defaultHoldToDictateDelay = 0.3;

FeatureSet allFeatures()
{
    const auto cases = allCases<Feature>();
    return FeatureSet(cases.begin(), cases.end());
}

// The store's reads with the fallbacks of each kind of setting. A value of another type
// reads as the kind's zero, as the store's own typed reads would give.
class SettingsReader {
public:
    explicit SettingsReader(const Defaults& store)
        : store(store)
    {
    }

    bool flag(const QString& key) const { return store.boolean(key).value_or(false); }
    // `absent` only when the key holds nothing at all.
    bool flag(const QString& key, bool absent) const { return store.contains(key) ? flag(key) : absent; }

    int whole(const QString& key) const
    {
        const qint64 value = store.integer(key).value_or(0);
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    int whole(const QString& key, int absent) const { return store.contains(key) ? whole(key) : absent; }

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
    template <typename Choice>
    Choice choice(const QString& key, Choice absent) const
    {
        const auto raw = store.text(key);
        return raw ? fromRawValue<Choice>(*raw).value_or(absent) : absent;
    }

    // Entries that name no feature are skipped, so an empty list stays empty.
    FeatureSet features(const QString& key) const
    {
        const auto raw = texts(key);
        if (!raw)
            return allFeatures();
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
    const Defaults& store;
};

const BoolDictionary defaultPreviewFlags{{QStringLiteral("video"), true}, {QStringLiteral("file"), true}};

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
    requires std::is_enum_v<Choice>
QVariant storedForm(Choice value)
{
    return rawValue(value);
}

QVariant storedForm(const FeatureSet& value)
{
    return rawValues(value);
}

template <typename Record>
QVariant storedForm(const QList<Record>& records)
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
    store.registerDefaults({
        {maxRecordingMinutesKey, 10},
        {playSoundsKey, true},
        {dimScreenKey, true},
        {keepHistoryKey, true},
    });

    const SettingsReader read(store);
    recordingSoundValue = readRecordingSound(store);
    includeTerminalsValue = read.flag(QStringLiteral("includeTerminals"));
    extraAppIDsValue = read.texts(QStringLiteral("extraAppIDs")).value_or(QStringList());
    customAgentIDsValue = read.texts(QStringLiteral("customAgentIDs")).value_or(QStringList());
    disabledAgentIDsValue = read.texts(QStringLiteral("disabledAgentIDs")).value_or(QStringList());
    enabledAgentIDsValue = read.texts(QStringLiteral("enabledAgentIDs")).value_or(QStringList());
    pinnedTargetIDValue = read.text(QStringLiteral("pinnedTargetID"));
    clipboardOnlyValue = read.flag(QStringLiteral("clipboardOnly"));
    speechLocaleIDValue = read.text(QStringLiteral("speechLocaleID"));
    maxRecordingMinutesValue = read.whole(maxRecordingMinutesKey);
    themeValue = read.choice(QStringLiteral("theme"), Theme::light);
    accentValue = read.choice(QStringLiteral("accent"), AccentChoice::ruby);
    askInOtherAgentValue = store.boolean(QStringLiteral("askInOtherAgent")).value_or(true);
    askWhereToSendValue = read.flag(QStringLiteral("askWhereToSend"));
    afterPasteValue = read.choice(QStringLiteral("afterPaste"), AfterPaste::pasteOnly);
    panelCornerValue = read.choice(QStringLiteral("panelCorner"), PanelCorner::bottomRight);
    imageQualityValue = read.choice(QStringLiteral("imageQuality"), ImageQuality::full);
    videoQualityValue = read.choice(QStringLiteral("videoQuality"), VideoQuality::balanced);
    menuBarStyleValue = read.choice(QStringLiteral("menuBarStyle"), MenuBarStyle::mark);
    playSoundsValue = read.flag(playSoundsKey);
    dimScreenValue = read.flag(dimScreenKey);
    appIconValue = read.choice(QStringLiteral("appIcon"), AppIcon::classic);
    showInDockValue = read.flag(QStringLiteral("showInDock"));
    keepHistoryValue = read.flag(keepHistoryKey);
    allowLinksValue = read.flag(QStringLiteral("allowLinks"), true);
    promptsValue = readPrompts(storedPrompts, read);
    customActionsValue = storedCustomActions.read().records;
    hidePrivateDetailsValue = read.flag(QStringLiteral("hidePrivateDetails"));
    mouseButtonValue = read.whole(QStringLiteral("mouseButton"));
    holdToDictateKeyValue = read.whole(QStringLiteral("holdToDictateKey"), defaultHoldToDictateKey);
    holdToDictateDelayValue = read.number(QStringLiteral("holdToDictateDelay"), defaultHoldToDictateDelay);
    dictationKeyTogglesValue = read.flag(QStringLiteral("dictationKeyToggles"));
    shareUsageValue = read.flag(QStringLiteral("shareUsage"), true);
    featuresValue = read.features(QStringLiteral("features"));
    previewFlagsValue = read.flags(QStringLiteral("previewFlags")).value_or(defaultPreviewFlags);
    usualPlaceValue = read.choice(QStringLiteral("usualPlace"), UsualPlace::lastAI);
    routesValue = storedRoutes.read().records;
}

template <typename T>
void Preferences::assign(T& field, const T& value, const QString& key, void (Preferences::*changed)())
{
    const QVariant stored = storedForm(value);
    Q_EMIT settingAssigned(key, stored);
    field = value;
    write(key, value);
    Q_EMIT (this->*changed)();
}

template <typename T>
void Preferences::write(const QString& key, const T& value)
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

void Preferences::setRecordingSound(RecordingSound value)
{
    assign(recordingSoundValue, value, QStringLiteral("recordingSound"), &Preferences::recordingSoundChanged);
}

void Preferences::setIncludeTerminals(bool value)
{
    assign(includeTerminalsValue, value, QStringLiteral("includeTerminals"), &Preferences::includeTerminalsChanged);
}

void Preferences::setExtraAppIDs(const QStringList& value)
{
    assign(extraAppIDsValue, value, QStringLiteral("extraAppIDs"), &Preferences::extraAppIDsChanged);
}

void Preferences::setCustomAgentIDs(const QStringList& value)
{
    assign(customAgentIDsValue, value, QStringLiteral("customAgentIDs"), &Preferences::customAgentIDsChanged);
}

void Preferences::setDisabledAgentIDs(const QStringList& value)
{
    assign(disabledAgentIDsValue, value, QStringLiteral("disabledAgentIDs"), &Preferences::disabledAgentIDsChanged);
}

void Preferences::setEnabledAgentIDs(const QStringList& value)
{
    assign(enabledAgentIDsValue, value, QStringLiteral("enabledAgentIDs"), &Preferences::enabledAgentIDsChanged);
}

void Preferences::setPinnedTargetID(const OptionalText& value)
{
    assign(pinnedTargetIDValue, value, QStringLiteral("pinnedTargetID"), &Preferences::pinnedTargetIDChanged);
}

void Preferences::setClipboardOnly(bool value)
{
    assign(clipboardOnlyValue, value, QStringLiteral("clipboardOnly"), &Preferences::clipboardOnlyChanged);
}

void Preferences::setSpeechLocaleID(const OptionalText& value)
{
    assign(speechLocaleIDValue, value, QStringLiteral("speechLocaleID"), &Preferences::speechLocaleIDChanged);
}

void Preferences::setMaxRecordingMinutes(int value)
{
    assign(maxRecordingMinutesValue, value, maxRecordingMinutesKey, &Preferences::maxRecordingMinutesChanged);
}

void Preferences::setTheme(Theme value)
{
    assign(themeValue, value, QStringLiteral("theme"), &Preferences::themeChanged);
}

void Preferences::setAccent(AccentChoice value)
{
    assign(accentValue, value, QStringLiteral("accent"), &Preferences::accentChanged);
}

void Preferences::setAskInOtherAgent(bool value)
{
    assign(askInOtherAgentValue, value, QStringLiteral("askInOtherAgent"), &Preferences::askInOtherAgentChanged);
}

void Preferences::setAskWhereToSend(bool value)
{
    assign(askWhereToSendValue, value, QStringLiteral("askWhereToSend"), &Preferences::askWhereToSendChanged);
}

void Preferences::setAfterPaste(AfterPaste value)
{
    assign(afterPasteValue, value, QStringLiteral("afterPaste"), &Preferences::afterPasteChanged);
}

void Preferences::setPanelCorner(PanelCorner value)
{
    assign(panelCornerValue, value, QStringLiteral("panelCorner"), &Preferences::panelCornerChanged);
}

void Preferences::setImageQuality(ImageQuality value)
{
    assign(imageQualityValue, value, QStringLiteral("imageQuality"), &Preferences::imageQualityChanged);
}

void Preferences::setVideoQuality(VideoQuality value)
{
    assign(videoQualityValue, value, QStringLiteral("videoQuality"), &Preferences::videoQualityChanged);
}

void Preferences::setMenuBarStyle(MenuBarStyle value)
{
    assign(menuBarStyleValue, value, QStringLiteral("menuBarStyle"), &Preferences::menuBarStyleChanged);
}

void Preferences::setPlaySounds(bool value)
{
    assign(playSoundsValue, value, playSoundsKey, &Preferences::playSoundsChanged);
}

void Preferences::setDimScreen(bool value)
{
    assign(dimScreenValue, value, dimScreenKey, &Preferences::dimScreenChanged);
}

void Preferences::setAppIcon(AppIcon value)
{
    assign(appIconValue, value, QStringLiteral("appIcon"), &Preferences::appIconChanged);
}

void Preferences::setShowInDock(bool value)
{
    assign(showInDockValue, value, QStringLiteral("showInDock"), &Preferences::showInDockChanged);
}

void Preferences::setKeepHistory(bool value)
{
    assign(keepHistoryValue, value, keepHistoryKey, &Preferences::keepHistoryChanged);
}

void Preferences::setAllowLinks(bool value)
{
    assign(allowLinksValue, value, QStringLiteral("allowLinks"), &Preferences::allowLinksChanged);
}

void Preferences::setPrompts(const QList<Prompt>& value)
{
    assign(promptsValue, value, QStringLiteral("prompts"), &Preferences::promptsChanged);
}

void Preferences::setCustomActions(const QList<CustomAction>& value)
{
    assign(customActionsValue, value, QStringLiteral("customActions"), &Preferences::customActionsChanged);
}

void Preferences::setHidePrivateDetails(bool value)
{
    assign(hidePrivateDetailsValue, value, QStringLiteral("hidePrivateDetails"),
           &Preferences::hidePrivateDetailsChanged);
}

void Preferences::setMouseButton(int value)
{
    assign(mouseButtonValue, value, QStringLiteral("mouseButton"), &Preferences::mouseButtonChanged);
}

void Preferences::setHoldToDictateKey(int value)
{
    assign(holdToDictateKeyValue, value, QStringLiteral("holdToDictateKey"), &Preferences::holdToDictateKeyChanged);
}

void Preferences::setHoldToDictateDelay(double value)
{
    assign(holdToDictateDelayValue, value, QStringLiteral("holdToDictateDelay"),
           &Preferences::holdToDictateDelayChanged);
}

void Preferences::setDictationKeyToggles(bool value)
{
    assign(dictationKeyTogglesValue, value, QStringLiteral("dictationKeyToggles"),
           &Preferences::dictationKeyTogglesChanged);
}

void Preferences::setShareUsage(bool value)
{
    assign(shareUsageValue, value, QStringLiteral("shareUsage"), &Preferences::shareUsageChanged);
}

void Preferences::setFeatures(const FeatureSet& value)
{
    assign(featuresValue, value, QStringLiteral("features"), &Preferences::featuresChanged);
}

void Preferences::setPreviewFlags(const BoolDictionary& value)
{
    assign(previewFlagsValue, value, QStringLiteral("previewFlags"), &Preferences::previewFlagsChanged);
}

void Preferences::setUsualPlace(UsualPlace value)
{
    assign(usualPlaceValue, value, QStringLiteral("usualPlace"), &Preferences::usualPlaceChanged);
}

void Preferences::setRoutes(const QList<Route>& value)
{
    assign(routesValue, value, QStringLiteral("routes"), &Preferences::routesChanged);
}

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
