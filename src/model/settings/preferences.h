#pragma once

#include "model/custom_action.h"
#include "model/payloads/preview_kind.h"
#include "model/prompt.h"
#include "model/settings/capture_choices.h"
#include "model/settings/look_choices.h"
#include "model/settings/preferences_values.h"
#include "model/settings/stored_record_list.h"
#include "platform/appearance.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace quorvel {

class Defaults;

using OptionalText = std::optional<QString>;
using FeatureSet = QSet<Feature>;

// The scheme a theme gives the application; none follows the desktop.
std::optional<ColorScheme> schemeOf(Theme theme);

// The raw values of the features, in the set's own order.
QStringList rawValues(const FeatureSet& features);

// Every feature.
FeatureSet allFeatures();

// The settings, one line each: type, name (also the stored key), Name (for set<Name>),
// default, and how the stored value is read. The reading is an expression over `read`
// (a SettingsReader), `key` and `fallback` (the default); it runs once, in the
// constructor. Adding a setting is adding a line here.
// Optional texts: none removes the key. Lists of records: a stored list that did not read
// whole is kept aside before it is first replaced.
// clang-format off
#define QUORVEL_PREFERENCES(X) \
    X(quorvel::RecordingSound, recordingSound, RecordingSound, RecordingSound::off, readRecordingSound(store)) \
    X(bool, includeTerminals, IncludeTerminals, false, read.flag(key)) \
    X(QStringList, extraAppIDs, ExtraAppIDs, QStringList(), read.texts(key).value_or(fallback)) \
    X(QStringList, customAgentIDs, CustomAgentIDs, QStringList(), read.texts(key).value_or(fallback)) \
    X(QStringList, disabledAgentIDs, DisabledAgentIDs, QStringList(), read.texts(key).value_or(fallback)) \
    X(QStringList, enabledAgentIDs, EnabledAgentIDs, QStringList(), read.texts(key).value_or(fallback)) \
    X(quorvel::OptionalText, pinnedTargetID, PinnedTargetID, std::nullopt, read.text(key)) \
    X(bool, clipboardOnly, ClipboardOnly, false, read.flag(key)) \
    X(quorvel::OptionalText, speechLocaleID, SpeechLocaleID, std::nullopt, read.text(key)) \
    X(int, maxRecordingMinutes, MaxRecordingMinutes, 10, read.registeredWhole(key, fallback)) \
    X(quorvel::Theme, theme, Theme, Theme::light, read.choice(key, fallback)) \
    X(quorvel::AccentChoice, accent, Accent, AccentChoice::ruby, read.choice(key, fallback)) \
    X(bool, askInOtherAgent, AskInOtherAgent, true, read.flagOr(key, fallback)) \
    X(bool, askWhereToSend, AskWhereToSend, false, read.flag(key)) \
    X(quorvel::AfterPaste, afterPaste, AfterPaste, AfterPaste::pasteOnly, read.choice(key, fallback)) \
    X(quorvel::PanelCorner, panelCorner, PanelCorner, PanelCorner::bottomRight, read.choice(key, fallback)) \
    X(quorvel::ImageQuality, imageQuality, ImageQuality, ImageQuality::full, read.choice(key, fallback)) \
    X(quorvel::VideoQuality, videoQuality, VideoQuality, VideoQuality::balanced, read.choice(key, fallback)) \
    X(quorvel::MenuBarStyle, menuBarStyle, MenuBarStyle, MenuBarStyle::mark, read.choice(key, fallback)) \
    X(bool, playSounds, PlaySounds, true, read.registeredFlag(key, fallback)) \
    X(bool, dimScreen, DimScreen, true, read.registeredFlag(key, fallback)) \
    X(quorvel::AppIcon, appIcon, AppIcon, AppIcon::classic, read.choice(key, fallback)) \
    X(bool, showInDock, ShowInDock, false, read.flag(key)) \
    X(bool, keepHistory, KeepHistory, true, read.registeredFlag(key, fallback)) \
    X(bool, allowLinks, AllowLinks, true, read.flag(key, fallback)) \
    X(QList<quorvel::Prompt>, prompts, Prompts, Prompt::builtIns(), readPrompts(storedPrompts, read)) \
    X(QList<quorvel::CustomAction>, customActions, CustomActions, {}, storedCustomActions.read().records) \
    X(bool, hidePrivateDetails, HidePrivateDetails, false, read.flag(key)) \
    X(int, mouseButton, MouseButton, 0, read.whole(key)) \
    X(int, holdToDictateKey, HoldToDictateKey, 54 /* right Command */, read.whole(key, fallback)) \
    X(double, holdToDictateDelay, HoldToDictateDelay, 0.3, read.number(key, fallback)) \
    X(bool, dictationKeyToggles, DictationKeyToggles, false, read.flag(key)) \
    X(bool, shareUsage, ShareUsage, true, read.flag(key, fallback)) \
    X(quorvel::FeatureSet, features, Features, allFeatures(), read.features(key, fallback)) \
    X(quorvel::BoolDictionary, previewFlags, PreviewFlags, \
      (BoolDictionary{{QStringLiteral("video"), true}, {QStringLiteral("file"), true}}), \
      read.flags(key).value_or(fallback)) \
    X(quorvel::UsualPlace, usualPlace, UsualPlace, UsualPlace::lastAI, read.choice(key, fallback)) \
    X(QList<quorvel::Route>, routes, Routes, {}, storedRoutes.read().records)

#define QUORVEL_SETTING_PROPERTY(Type, name, Name, ...) \
    Q_PROPERTY(Type name READ name WRITE set##Name NOTIFY name##Changed)
#define QUORVEL_SETTING_ACCESSORS(Type, name, Name, ...) \
    Type name() const { return name##Value; } \
    void set##Name(const Type& value); \
    static Type default##Name();
#define QUORVEL_SETTING_SIGNAL(Type, name, ...) void name##Changed();
#define QUORVEL_SETTING_FIELD(Type, name, ...) Type name##Value;
// clang-format on

// The settings of the application over the defaults store: every key is read once when
// the store is made, every read comes from memory, and every assignment writes its key
// at once, also when the value did not change. Unusable stored values fall back to the
// setting's default; nothing is written while the store is made.
class Preferences : public QObject {
    Q_OBJECT
    QUORVEL_PREFERENCES(QUORVEL_SETTING_PROPERTY)

public:
    // Registers the store's four defaults and reads every setting.
    Preferences(Defaults& store, const Appearance& appearance, QObject* parent = nullptr);

    // For each setting: its getter, its setter and its default.
    QUORVEL_PREFERENCES(QUORVEL_SETTING_ACCESSORS)

    // Whether a capture of this kind is previewed before it goes; false when not set.
    bool previewOn(PreviewKind kind) const;
    // Sets one kind's preview, keeping the others, and writes the whole dictionary without
    // the effects of a change.
    void setPreview(PreviewKind kind, bool on);

    // Whether the ten look and behaviour settings the setup offers to customise are all
    // at their defaults.
    bool isAtDefaults() const;
    // Assigns each of them that is not at its default its default, with the change's full
    // effects; the ones already there are left alone.
    void restoreDefaults();

    // What the application's views draw in: the theme's own scheme, or the application's
    // effective one when the theme follows the system.
    ColorScheme colorScheme() const;

    // Run after a change of the tray icon's style or of the taskbar presence; the tray
    // item sets it when it is made.
    const std::function<void()>& onLookChange() const { return lookChangeAction; }
    void setOnLookChange(std::function<void()> action) { lookChangeAction = std::move(action); }

Q_SIGNALS:
    // Every assignment, before its key is written: the key and the value as it is stored
    // (choices as their raw text, an invalid value when the key is removed), or for a list
    // of records the records themselves.
    void settingAssigned(const QString& key, const QVariant& storedValue);

    QUORVEL_PREFERENCES(QUORVEL_SETTING_SIGNAL)

private:
    template <typename T> void assign(T& field, const T& value, const QString& key, void (Preferences::*changed)());
    template <typename T> void write(const QString& key, const T& value);
    void write(const QString& key, const QList<Prompt>& value);
    void write(const QString& key, const QList<CustomAction>& value);
    void write(const QString& key, const QList<Route>& value);

    Defaults& store;
    const Appearance& appearance;
    StoredRecordList<Prompt> storedPrompts;
    StoredRecordList<CustomAction> storedCustomActions;
    StoredRecordList<Route> storedRoutes;
    QUORVEL_PREFERENCES(QUORVEL_SETTING_FIELD)
    std::function<void()> lookChangeAction;
};

#undef QUORVEL_SETTING_PROPERTY
#undef QUORVEL_SETTING_ACCESSORS
#undef QUORVEL_SETTING_SIGNAL
#undef QUORVEL_SETTING_FIELD

} // namespace quorvel
