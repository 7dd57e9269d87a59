#include "model/settings/preferences.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

namespace {

// One look or behaviour setting the setup can customise, with its default.
struct LookDefault {
    bool (*isDefault)(const Preferences&);
    void (*restore)(Preferences&);
};

template <auto getter, auto setter, auto defaultValue> constexpr LookDefault lookDefault()
{
    return {[](const Preferences& preferences) { return (preferences.*getter)() == defaultValue(); },
            [](Preferences& preferences) { (preferences.*setter)(defaultValue()); }};
}

#define QUORVEL_LOOK_DEFAULT(name, Name)                                                                               \
    lookDefault<&Preferences::name, &Preferences::set##Name, &Preferences::default##Name>()

// In the order they are tested and restored.
constexpr LookDefault lookDefaults[] = {
    QUORVEL_LOOK_DEFAULT(theme, Theme),
    QUORVEL_LOOK_DEFAULT(accent, Accent),
    QUORVEL_LOOK_DEFAULT(dimScreen, DimScreen),
    QUORVEL_LOOK_DEFAULT(panelCorner, PanelCorner),
    QUORVEL_LOOK_DEFAULT(menuBarStyle, MenuBarStyle),
    QUORVEL_LOOK_DEFAULT(playSounds, PlaySounds),
    QUORVEL_LOOK_DEFAULT(appIcon, AppIcon),
    // The screenshot's preview alone, whatever the other kinds'.
    {[](const Preferences& preferences) { return !preferences.previewOn(PreviewKind::screenshot); },
     [](Preferences& preferences) { preferences.setPreview(PreviewKind::screenshot, false); }},
    QUORVEL_LOOK_DEFAULT(recordingSound, RecordingSound),
    QUORVEL_LOOK_DEFAULT(showInDock, ShowInDock),
};

#undef QUORVEL_LOOK_DEFAULT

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
