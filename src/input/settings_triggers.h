#pragma once

#include "model/settings/settings_effects.h"

namespace quorvel {

class HoldToDictate;
class HotkeyCenter;
class MouseTrigger;

// Hooks the settings' change effects up to the input triggers, as the application shell
// does at launch: the side mouse button, the held dictation key and the workflows' hotkeys.
void connectInputTriggers(SettingsEffects::Hooks& hooks, MouseTrigger& mouseTrigger, HoldToDictate& holdToDictate,
                          HotkeyCenter& hotkeyCenter);

} // namespace quorvel
