#include "app/tray_choices.h"

#include "model/settings/preferences.h"

namespace quorvel {

namespace {

void choosePlace(Preferences& preferences, bool askEachTime)
{
    preferences.setPinnedTargetID(std::nullopt);
    preferences.setClipboardOnly(false);
    preferences.setAskWhereToSend(askEachTime);
}

} // namespace

void pickLast(Preferences& preferences)
{
    choosePlace(preferences, false);
}

void pickAsk(Preferences& preferences)
{
    choosePlace(preferences, true);
}

void pickTarget(Preferences& preferences, const QString& bundleID)
{
    preferences.setPinnedTargetID(bundleID.isEmpty() ? std::nullopt : std::optional<QString>(bundleID));
    preferences.setClipboardOnly(false);
    preferences.setAskWhereToSend(false);
}

void pickClipboard(Preferences& preferences)
{
    preferences.setClipboardOnly(true);
    preferences.setAskWhereToSend(false);
}

void pickSound(Preferences& preferences, const QString& rawValue)
{
    if (rawValue == QLatin1String("microphone"))
        preferences.setRecordingSound(RecordingSound::microphone);
    else if (rawValue == QLatin1String("computer"))
        preferences.setRecordingSound(RecordingSound::computer);
    else
        preferences.setRecordingSound(RecordingSound::off);
}

} // namespace quorvel
