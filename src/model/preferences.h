#pragma once

#include "model/capture_choices.h"
#include "model/custom_action.h"
#include "model/look_choices.h"
#include "model/preferences_values.h"
#include "model/preview_kind.h"
#include "model/prompt.h"
#include "model/stored_record_list.h"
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

// The settings of the application over the defaults store: every key is read once when
// the store is made, every read comes from memory, and every assignment writes its key
// at once, also when the value did not change. Unusable stored values fall back to the
// setting's default; nothing is written while the store is made.
class Preferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvel::RecordingSound recordingSound READ recordingSound WRITE setRecordingSound NOTIFY recordingSoundChanged)
    Q_PROPERTY(bool includeTerminals READ includeTerminals WRITE setIncludeTerminals NOTIFY includeTerminalsChanged)
    Q_PROPERTY(QStringList extraAppIDs READ extraAppIDs WRITE setExtraAppIDs NOTIFY extraAppIDsChanged)
    Q_PROPERTY(QStringList customAgentIDs READ customAgentIDs WRITE setCustomAgentIDs NOTIFY customAgentIDsChanged)
    Q_PROPERTY(QStringList disabledAgentIDs READ disabledAgentIDs WRITE setDisabledAgentIDs NOTIFY disabledAgentIDsChanged)
    Q_PROPERTY(QStringList enabledAgentIDs READ enabledAgentIDs WRITE setEnabledAgentIDs NOTIFY enabledAgentIDsChanged)
    Q_PROPERTY(quorvel::OptionalText pinnedTargetID READ pinnedTargetID WRITE setPinnedTargetID NOTIFY pinnedTargetIDChanged)
    Q_PROPERTY(bool clipboardOnly READ clipboardOnly WRITE setClipboardOnly NOTIFY clipboardOnlyChanged)
    Q_PROPERTY(quorvel::OptionalText speechLocaleID READ speechLocaleID WRITE setSpeechLocaleID NOTIFY speechLocaleIDChanged)
    Q_PROPERTY(int maxRecordingMinutes READ maxRecordingMinutes WRITE setMaxRecordingMinutes NOTIFY maxRecordingMinutesChanged)
    Q_PROPERTY(quorvel::Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(quorvel::AccentChoice accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool askInOtherAgent READ askInOtherAgent WRITE setAskInOtherAgent NOTIFY askInOtherAgentChanged)
    Q_PROPERTY(bool askWhereToSend READ askWhereToSend WRITE setAskWhereToSend NOTIFY askWhereToSendChanged)
    Q_PROPERTY(quorvel::AfterPaste afterPaste READ afterPaste WRITE setAfterPaste NOTIFY afterPasteChanged)
    Q_PROPERTY(quorvel::PanelCorner panelCorner READ panelCorner WRITE setPanelCorner NOTIFY panelCornerChanged)
    Q_PROPERTY(quorvel::ImageQuality imageQuality READ imageQuality WRITE setImageQuality NOTIFY imageQualityChanged)
    Q_PROPERTY(quorvel::VideoQuality videoQuality READ videoQuality WRITE setVideoQuality NOTIFY videoQualityChanged)
    Q_PROPERTY(quorvel::MenuBarStyle menuBarStyle READ menuBarStyle WRITE setMenuBarStyle NOTIFY menuBarStyleChanged)
    Q_PROPERTY(bool playSounds READ playSounds WRITE setPlaySounds NOTIFY playSoundsChanged)
    Q_PROPERTY(bool dimScreen READ dimScreen WRITE setDimScreen NOTIFY dimScreenChanged)
    Q_PROPERTY(quorvel::AppIcon appIcon READ appIcon WRITE setAppIcon NOTIFY appIconChanged)
    Q_PROPERTY(bool showInDock READ showInDock WRITE setShowInDock NOTIFY showInDockChanged)
    Q_PROPERTY(bool keepHistory READ keepHistory WRITE setKeepHistory NOTIFY keepHistoryChanged)
    Q_PROPERTY(bool allowLinks READ allowLinks WRITE setAllowLinks NOTIFY allowLinksChanged)
    Q_PROPERTY(QList<quorvel::Prompt> prompts READ prompts WRITE setPrompts NOTIFY promptsChanged)
    Q_PROPERTY(QList<quorvel::CustomAction> customActions READ customActions WRITE setCustomActions NOTIFY customActionsChanged)
    Q_PROPERTY(bool hidePrivateDetails READ hidePrivateDetails WRITE setHidePrivateDetails NOTIFY hidePrivateDetailsChanged)
    Q_PROPERTY(int mouseButton READ mouseButton WRITE setMouseButton NOTIFY mouseButtonChanged)
    Q_PROPERTY(int holdToDictateKey READ holdToDictateKey WRITE setHoldToDictateKey NOTIFY holdToDictateKeyChanged)
    Q_PROPERTY(double holdToDictateDelay READ holdToDictateDelay WRITE setHoldToDictateDelay NOTIFY holdToDictateDelayChanged)
    Q_PROPERTY(bool dictationKeyToggles READ dictationKeyToggles WRITE setDictationKeyToggles NOTIFY dictationKeyTogglesChanged)
    Q_PROPERTY(bool shareUsage READ shareUsage WRITE setShareUsage NOTIFY shareUsageChanged)
    Q_PROPERTY(quorvel::FeatureSet features READ features WRITE setFeatures NOTIFY featuresChanged)
    Q_PROPERTY(quorvel::BoolDictionary previewFlags READ previewFlags WRITE setPreviewFlags NOTIFY previewFlagsChanged)
    Q_PROPERTY(quorvel::UsualPlace usualPlace READ usualPlace WRITE setUsualPlace NOTIFY usualPlaceChanged)
    Q_PROPERTY(QList<quorvel::Route> routes READ routes WRITE setRoutes NOTIFY routesChanged)

public:
    // Registers the store's four defaults and reads every setting.
    Preferences(Defaults& store, const Appearance& appearance, QObject* parent = nullptr);

    RecordingSound recordingSound() const { return recordingSoundValue; }
    bool includeTerminals() const { return includeTerminalsValue; }
    QStringList extraAppIDs() const { return extraAppIDsValue; }
    QStringList customAgentIDs() const { return customAgentIDsValue; }
    QStringList disabledAgentIDs() const { return disabledAgentIDsValue; }
    QStringList enabledAgentIDs() const { return enabledAgentIDsValue; }
    OptionalText pinnedTargetID() const { return pinnedTargetIDValue; }
    bool clipboardOnly() const { return clipboardOnlyValue; }
    OptionalText speechLocaleID() const { return speechLocaleIDValue; }
    int maxRecordingMinutes() const { return maxRecordingMinutesValue; }
    Theme theme() const { return themeValue; }
    AccentChoice accent() const { return accentValue; }
    bool askInOtherAgent() const { return askInOtherAgentValue; }
    bool askWhereToSend() const { return askWhereToSendValue; }
    AfterPaste afterPaste() const { return afterPasteValue; }
    PanelCorner panelCorner() const { return panelCornerValue; }
    ImageQuality imageQuality() const { return imageQualityValue; }
    VideoQuality videoQuality() const { return videoQualityValue; }
    MenuBarStyle menuBarStyle() const { return menuBarStyleValue; }
    bool playSounds() const { return playSoundsValue; }
    bool dimScreen() const { return dimScreenValue; }
    AppIcon appIcon() const { return appIconValue; }
    bool showInDock() const { return showInDockValue; }
    bool keepHistory() const { return keepHistoryValue; }
    bool allowLinks() const { return allowLinksValue; }
    QList<Prompt> prompts() const { return promptsValue; }
    QList<CustomAction> customActions() const { return customActionsValue; }
    bool hidePrivateDetails() const { return hidePrivateDetailsValue; }
    int mouseButton() const { return mouseButtonValue; }
    int holdToDictateKey() const { return holdToDictateKeyValue; }
    double holdToDictateDelay() const { return holdToDictateDelayValue; }
    bool dictationKeyToggles() const { return dictationKeyTogglesValue; }
    bool shareUsage() const { return shareUsageValue; }
    FeatureSet features() const { return featuresValue; }
    BoolDictionary previewFlags() const { return previewFlagsValue; }
    UsualPlace usualPlace() const { return usualPlaceValue; }
    QList<Route> routes() const { return routesValue; }

    void setRecordingSound(RecordingSound value);
    void setIncludeTerminals(bool value);
    void setExtraAppIDs(const QStringList& value);
    void setCustomAgentIDs(const QStringList& value);
    void setDisabledAgentIDs(const QStringList& value);
    void setEnabledAgentIDs(const QStringList& value);
    // None removes the key.
    void setPinnedTargetID(const OptionalText& value);
    void setClipboardOnly(bool value);
    // None removes the key.
    void setSpeechLocaleID(const OptionalText& value);
    void setMaxRecordingMinutes(int value);
    void setTheme(Theme value);
    void setAccent(AccentChoice value);
    void setAskInOtherAgent(bool value);
    void setAskWhereToSend(bool value);
    void setAfterPaste(AfterPaste value);
    void setPanelCorner(PanelCorner value);
    void setImageQuality(ImageQuality value);
    void setVideoQuality(VideoQuality value);
    void setMenuBarStyle(MenuBarStyle value);
    void setPlaySounds(bool value);
    void setDimScreen(bool value);
    void setAppIcon(AppIcon value);
    void setShowInDock(bool value);
    void setKeepHistory(bool value);
    void setAllowLinks(bool value);
    // A stored list that did not read whole is kept aside before it is first replaced.
    void setPrompts(const QList<Prompt>& value);
    void setCustomActions(const QList<CustomAction>& value);
    void setHidePrivateDetails(bool value);
    void setMouseButton(int value);
    void setHoldToDictateKey(int value);
    void setHoldToDictateDelay(double value);
    void setDictationKeyToggles(bool value);
    void setShareUsage(bool value);
    void setFeatures(const FeatureSet& value);
    void setPreviewFlags(const BoolDictionary& value);
    void setUsualPlace(UsualPlace value);
    // A stored list that did not read whole is kept aside before it is first replaced.
    void setRoutes(const QList<Route>& value);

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

    // Run after a change of the menu-bar icon style or of the Dock presence; the
    // menu-bar item sets it when it is made.
    const std::function<void()>& onLookChange() const { return lookChangeAction; }
    void setOnLookChange(std::function<void()> action) { lookChangeAction = std::move(action); }

Q_SIGNALS:
    // Every assignment, before its key is written: the key and the value as it is stored
    // (choices as their raw text, an invalid value when the key is removed), or for a list
    // of records the records themselves.
    void settingAssigned(const QString& key, const QVariant& storedValue);

    void recordingSoundChanged();
    void includeTerminalsChanged();
    void extraAppIDsChanged();
    void customAgentIDsChanged();
    void disabledAgentIDsChanged();
    void enabledAgentIDsChanged();
    void pinnedTargetIDChanged();
    void clipboardOnlyChanged();
    void speechLocaleIDChanged();
    void maxRecordingMinutesChanged();
    void themeChanged();
    void accentChanged();
    void askInOtherAgentChanged();
    void askWhereToSendChanged();
    void afterPasteChanged();
    void panelCornerChanged();
    void imageQualityChanged();
    void videoQualityChanged();
    void menuBarStyleChanged();
    void playSoundsChanged();
    void dimScreenChanged();
    void appIconChanged();
    void showInDockChanged();
    void keepHistoryChanged();
    void allowLinksChanged();
    void promptsChanged();
    void customActionsChanged();
    void hidePrivateDetailsChanged();
    void mouseButtonChanged();
    void holdToDictateKeyChanged();
    void holdToDictateDelayChanged();
    void dictationKeyTogglesChanged();
    void shareUsageChanged();
    void featuresChanged();
    void previewFlagsChanged();
    void usualPlaceChanged();
    void routesChanged();

private:
    template <typename T>
    void assign(T& field, const T& value, const QString& key, void (Preferences::*changed)());
    template <typename T>
    void write(const QString& key, const T& value);
    void write(const QString& key, const QList<Prompt>& value);
    void write(const QString& key, const QList<CustomAction>& value);
    void write(const QString& key, const QList<Route>& value);

    Defaults& store;
    const Appearance& appearance;
    StoredRecordList<Prompt> storedPrompts;
    StoredRecordList<CustomAction> storedCustomActions;
    StoredRecordList<Route> storedRoutes;
    RecordingSound recordingSoundValue;
    bool includeTerminalsValue;
    QStringList extraAppIDsValue;
    QStringList customAgentIDsValue;
    QStringList disabledAgentIDsValue;
    QStringList enabledAgentIDsValue;
    OptionalText pinnedTargetIDValue;
    bool clipboardOnlyValue;
    OptionalText speechLocaleIDValue;
    int maxRecordingMinutesValue;
    Theme themeValue;
    AccentChoice accentValue;
    bool askInOtherAgentValue;
    bool askWhereToSendValue;
    AfterPaste afterPasteValue;
    PanelCorner panelCornerValue;
    ImageQuality imageQualityValue;
    VideoQuality videoQualityValue;
    MenuBarStyle menuBarStyleValue;
    bool playSoundsValue;
    bool dimScreenValue;
    AppIcon appIconValue;
    bool showInDockValue;
    bool keepHistoryValue;
    bool allowLinksValue;
    QList<Prompt> promptsValue;
    QList<CustomAction> customActionsValue;
    bool hidePrivateDetailsValue;
    int mouseButtonValue;
    int holdToDictateKeyValue;
    double holdToDictateDelayValue;
    bool dictationKeyTogglesValue;
    bool shareUsageValue;
    FeatureSet featuresValue;
    BoolDictionary previewFlagsValue;
    UsualPlace usualPlaceValue;
    QList<Route> routesValue;
    std::function<void()> lookChangeAction;
};

} // namespace quorvel
