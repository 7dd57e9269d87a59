#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace quorvel {

class PickerModel;

// What one key does in the quick picker while it has the focus.
struct PickerKey {
    struct Pass { }; // not the picker's key: it goes on
    struct Ignore { }; // the picker's key, with nothing to do
    struct Pick {
        int row = 0;
    };
    struct Save { };
    struct Cancel { };
    struct Highlight {
        int row = 0;
    };
    using Effect = std::variant<Pass, Ignore, Pick, Save, Cancel, Highlight>;

    // `label` and `digit` are what the key reads as on the user's layout.
    static Effect effect(quint16 keyCode, const std::optional<QString>& label, std::optional<int> digit,
                         const PickerModel& model);
};

} // namespace quorvel
