#include "preferences.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

namespace {

// One look or behaviour setting the setup can customise, with its default.
struct LookDefault {
    bool (*isDefault)(const Preferences&);
    void (*restore)(Preferences&);
};

template <auto getter, auto setter, auto value>
constexpr LookDefault lookDefault()
{
    return {[](const Preferences& preferences) { return (preferences.*getter)() == value; },
            [](Preferences& preferences) { (preferences.*setter)(value); }};
}

// In the order they are tested and restored.
constexpr LookDefault lookDefaults[] = {
    lookDefault<&Preferences::theme, &Preferences::setTheme, Theme::light>(),
    lookDefault<&Preferences::accent, &Preferences::setAccent, AccentChoice::ruby>(),
    lookDefault<&Preferences::dimScreen, &Preferences::setDimScreen, true>(),
    lookDefault<&Preferences::panelCorner, &Preferences::setPanelCorner, PanelCorner::bottomRight>(),
    lookDefault<&Preferences::menuBarStyle, &Preferences::setMenuBarStyle, MenuBarStyle::mark>(),
    lookDefault<&Preferences::playSounds, &Preferences::setPlaySounds, true>(),
    lookDefault<&Preferences::appIcon, &Preferences::setAppIcon, AppIcon::classic>(),
    {[](const Preferences& preferences) { return !preferences.previewOn(PreviewKind::screenshot); },
     [](Preferences& preferences) { preferences.setPreview(PreviewKind::screenshot, false); }},
    lookDefault<&Preferences::recordingSound, &Preferences::setRecordingSound, RecordingSound::off>(),
    lookDefault<&Preferences::showInDock, &Preferences::setShowInDock, false>(),
};

} // namespace

bool Preferences::isAtDefaults() const
{
    return std::all_of(std::begin(lookDefaults), std::end(lookDefaults),
                       [this](const LookDefault& setting) { return setting.isDefault(*this); });
}

void Preferences::restoreDefaults()
{
    for (const LookDefault& setting : lookDefaults)
        if (!setting.isDefault(*this))
            setting.restore(*this);
}

} // namespace quorvel
