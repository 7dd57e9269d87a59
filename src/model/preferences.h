#pragma once

#include "model/preferences_values.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace quorvel {

class Defaults;

using OptionalText = std::optional<QString>;

// The settings of the application over the defaults store: every key is read once when
// the store is made, every read comes from memory, and every assignment writes its key
// at once, also when the value did not change. Unusable stored values fall back to the
// setting's default; nothing is written while the store is made.
class Preferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool includeTerminals READ includeTerminals WRITE setIncludeTerminals NOTIFY includeTerminalsChanged)
    Q_PROPERTY(QStringList extraAppIDs READ extraAppIDs WRITE setExtraAppIDs NOTIFY extraAppIDsChanged)
    Q_PROPERTY(QStringList customAgentIDs READ customAgentIDs WRITE setCustomAgentIDs NOTIFY customAgentIDsChanged)
    Q_PROPERTY(QStringList disabledAgentIDs READ disabledAgentIDs WRITE setDisabledAgentIDs NOTIFY disabledAgentIDsChanged)
    Q_PROPERTY(QStringList enabledAgentIDs READ enabledAgentIDs WRITE setEnabledAgentIDs NOTIFY enabledAgentIDsChanged)
    Q_PROPERTY(quorvel::OptionalText pinnedTargetID READ pinnedTargetID WRITE setPinnedTargetID NOTIFY pinnedTargetIDChanged)
    Q_PROPERTY(bool clipboardOnly READ clipboardOnly WRITE setClipboardOnly NOTIFY clipboardOnlyChanged)
    Q_PROPERTY(quorvel::OptionalText speechLocaleID READ speechLocaleID WRITE setSpeechLocaleID NOTIFY speechLocaleIDChanged)
    Q_PROPERTY(int maxRecordingMinutes READ maxRecordingMinutes WRITE setMaxRecordingMinutes NOTIFY maxRecordingMinutesChanged)
    Q_PROPERTY(bool askInOtherAgent READ askInOtherAgent WRITE setAskInOtherAgent NOTIFY askInOtherAgentChanged)
    Q_PROPERTY(bool askWhereToSend READ askWhereToSend WRITE setAskWhereToSend NOTIFY askWhereToSendChanged)
    Q_PROPERTY(bool playSounds READ playSounds WRITE setPlaySounds NOTIFY playSoundsChanged)
    Q_PROPERTY(bool dimScreen READ dimScreen WRITE setDimScreen NOTIFY dimScreenChanged)
    Q_PROPERTY(bool showInDock READ showInDock WRITE setShowInDock NOTIFY showInDockChanged)
    Q_PROPERTY(bool keepHistory READ keepHistory WRITE setKeepHistory NOTIFY keepHistoryChanged)
    Q_PROPERTY(bool allowLinks READ allowLinks WRITE setAllowLinks NOTIFY allowLinksChanged)
    Q_PROPERTY(bool hidePrivateDetails READ hidePrivateDetails WRITE setHidePrivateDetails NOTIFY hidePrivateDetailsChanged)
    Q_PROPERTY(int mouseButton READ mouseButton WRITE setMouseButton NOTIFY mouseButtonChanged)
    Q_PROPERTY(int holdToDictateKey READ holdToDictateKey WRITE setHoldToDictateKey NOTIFY holdToDictateKeyChanged)
    Q_PROPERTY(double holdToDictateDelay READ holdToDictateDelay WRITE setHoldToDictateDelay NOTIFY holdToDictateDelayChanged)
    Q_PROPERTY(bool dictationKeyToggles READ dictationKeyToggles WRITE setDictationKeyToggles NOTIFY dictationKeyTogglesChanged)
    Q_PROPERTY(bool shareUsage READ shareUsage WRITE setShareUsage NOTIFY shareUsageChanged)
    Q_PROPERTY(quorvel::BoolDictionary previewFlags READ previewFlags WRITE setPreviewFlags NOTIFY previewFlagsChanged)

public:
    // Registers the store's four defaults and reads every setting.
    explicit Preferences(Defaults& store, QObject* parent = nullptr);

    bool includeTerminals() const { return includeTerminalsValue; }
    QStringList extraAppIDs() const { return extraAppIDsValue; }
    QStringList customAgentIDs() const { return customAgentIDsValue; }
    QStringList disabledAgentIDs() const { return disabledAgentIDsValue; }
    QStringList enabledAgentIDs() const { return enabledAgentIDsValue; }
    OptionalText pinnedTargetID() const { return pinnedTargetIDValue; }
    bool clipboardOnly() const { return clipboardOnlyValue; }
    OptionalText speechLocaleID() const { return speechLocaleIDValue; }
    int maxRecordingMinutes() const { return maxRecordingMinutesValue; }
    bool askInOtherAgent() const { return askInOtherAgentValue; }
    bool askWhereToSend() const { return askWhereToSendValue; }
    bool playSounds() const { return playSoundsValue; }
    bool dimScreen() const { return dimScreenValue; }
    bool showInDock() const { return showInDockValue; }
    bool keepHistory() const { return keepHistoryValue; }
    bool allowLinks() const { return allowLinksValue; }
    bool hidePrivateDetails() const { return hidePrivateDetailsValue; }
    int mouseButton() const { return mouseButtonValue; }
    int holdToDictateKey() const { return holdToDictateKeyValue; }
    double holdToDictateDelay() const { return holdToDictateDelayValue; }
    bool dictationKeyToggles() const { return dictationKeyTogglesValue; }
    bool shareUsage() const { return shareUsageValue; }
    BoolDictionary previewFlags() const { return previewFlagsValue; }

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
    void setAskInOtherAgent(bool value);
    void setAskWhereToSend(bool value);
    void setPlaySounds(bool value);
    void setDimScreen(bool value);
    void setShowInDock(bool value);
    void setKeepHistory(bool value);
    void setAllowLinks(bool value);
    void setHidePrivateDetails(bool value);
    void setMouseButton(int value);
    void setHoldToDictateKey(int value);
    void setHoldToDictateDelay(double value);
    void setDictationKeyToggles(bool value);
    void setShareUsage(bool value);
    void setPreviewFlags(const BoolDictionary& value);

    // Run after a change of the menu-bar icon style or of the Dock presence; the
    // menu-bar item sets it when it is made.
    const std::function<void()>& onLookChange() const { return lookChangeAction; }
    void setOnLookChange(std::function<void()> action) { lookChangeAction = std::move(action); }

Q_SIGNALS:
    // Every assignment, before its key is written: the key and the value as it is stored
    // (an invalid value when the key is removed).
    void settingAssigned(const QString& key, const QVariant& storedValue);

    void includeTerminalsChanged();
    void extraAppIDsChanged();
    void customAgentIDsChanged();
    void disabledAgentIDsChanged();
    void enabledAgentIDsChanged();
    void pinnedTargetIDChanged();
    void clipboardOnlyChanged();
    void speechLocaleIDChanged();
    void maxRecordingMinutesChanged();
    void askInOtherAgentChanged();
    void askWhereToSendChanged();
    void playSoundsChanged();
    void dimScreenChanged();
    void showInDockChanged();
    void keepHistoryChanged();
    void allowLinksChanged();
    void hidePrivateDetailsChanged();
    void mouseButtonChanged();
    void holdToDictateKeyChanged();
    void holdToDictateDelayChanged();
    void dictationKeyTogglesChanged();
    void shareUsageChanged();
    void previewFlagsChanged();

private:
    template <typename T>
    void assign(T& field, const T& value, const QString& key, void (Preferences::*changed)());

    Defaults& store;
    bool includeTerminalsValue;
    QStringList extraAppIDsValue;
    QStringList customAgentIDsValue;
    QStringList disabledAgentIDsValue;
    QStringList enabledAgentIDsValue;
    OptionalText pinnedTargetIDValue;
    bool clipboardOnlyValue;
    OptionalText speechLocaleIDValue;
    int maxRecordingMinutesValue;
    bool askInOtherAgentValue;
    bool askWhereToSendValue;
    bool playSoundsValue;
    bool dimScreenValue;
    bool showInDockValue;
    bool keepHistoryValue;
    bool allowLinksValue;
    bool hidePrivateDetailsValue;
    int mouseButtonValue;
    int holdToDictateKeyValue;
    double holdToDictateDelayValue;
    bool dictationKeyTogglesValue;
    bool shareUsageValue;
    BoolDictionary previewFlagsValue;
    std::function<void()> lookChangeAction;
};

} // namespace quorvel
