#pragma once

#include <QList>

#include <optional>

namespace quorvel {

// One of the system's own shortcuts in the stored vocabulary: a key code by position and
// a modifier mask (Command 0x100, Shift 0x200, Option 0x800, Control 0x1000).
struct SystemHotKey {
    quint32 keyCode = 0;
    quint32 modifiers = 0;
    bool enabled = true;

    bool operator==(const SystemHotKey&) const = default;
};

// The shortcuts the system keeps for itself, read anew on every call.
class SystemShortcuts {
public:
    virtual ~SystemShortcuts() = default;
    // Enabled or not; none when they cannot be read.
    virtual std::optional<QList<SystemHotKey>> symbolicHotKeys() const = 0;
};

} // namespace quorvel
