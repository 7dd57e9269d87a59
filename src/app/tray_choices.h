#pragma once

#include "model/settings/capture_choices.h"

#include <QString>

namespace quorvel {

class Preferences;

// What the "Send to:" and "Sound in Recordings" rows change. Each writes the pin first,
// then clipboard only, then asking each time.
void pickLast(Preferences& preferences);
void pickAsk(Preferences& preferences);
void pickTarget(Preferences& preferences, const QString& bundleID);
void pickClipboard(Preferences& preferences);
// "microphone" and "computer" name their sound; anything else is no sound.
void pickSound(Preferences& preferences, const QString& rawValue);

} // namespace quorvel
