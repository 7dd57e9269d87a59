#pragma once

#include "platform/system_shortcuts.h"

#include <QString>

namespace quorvel {

class XkbKeyboardLayout;

// The key bindings of a GNOME session (window manager, shell and media keys), read from
// its settings. Other desktops keep theirs where we do not look: there the shortcuts
// cannot be read.
class GnomeSystemShortcuts final : public SystemShortcuts {
public:
    explicit GnomeSystemShortcuts(const XkbKeyboardLayout& layout);
    std::optional<QList<SystemHotKey>> symbolicHotKeys() const override;

private:
    const XkbKeyboardLayout& layout;
};

// One accelerator as GNOME writes it ("<Super>Up", "<Primary><Alt>t") in the stored
// vocabulary: Ctrl is Command, Alt is Option, Super is Control. None for "disabled", a
// key that has no place on the keyboard, or a modifier that has no counterpart.
std::optional<SystemHotKey> hotKeyForAccelerator(const QString& accelerator, const XkbKeyboardLayout& layout);

} // namespace quorvel
