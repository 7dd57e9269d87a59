#include "input/settings_triggers.h"

#include "input/hold_to_dictate.h"
#include "input/hotkey_center.h"
#include "input/mouse_trigger.h"

namespace quorvel {

void connectInputTriggers(SettingsEffects::Hooks& hooks, MouseTrigger& mouseTrigger, HoldToDictate& holdToDictate,
                          HotkeyCenter& hotkeyCenter)
{
    hooks.useMouseButton = [&mouseTrigger](int button) { mouseTrigger.useButton(button); };
    hooks.refreshHeldKey = [&holdToDictate] { holdToDictate.refresh(); };
    hooks.registerWorkflowShortcuts = [&hotkeyCenter] { hotkeyCenter.registerWorkflowShortcuts(); };
}

} // namespace quorvel
