#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// The current keyboard layout, for the names of keys.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // What the key at this position types with no modifier held, as the layout shows
    // it; nothing when the layout has no character for it.
    virtual std::optional<QString> displayText(quint32 keyCode) const = 0;
};

} // namespace quorvel
