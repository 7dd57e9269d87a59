#pragma once

#include "review/markup/mark.h"

#include <QString>

#include <optional>
#include <variant>

namespace quorvel {

// What one key press does in the markup editor while its panel has the keyboard. Tool
// keys work on every layout: a key that types an ASCII letter is read by that letter,
// any other key (a Cyrillic or Greek layout) by its position on the keyboard.
struct MarkupKey {
    struct Pass { }; // not the editor's: the key goes on to the focused control
    struct Undo { }; // Ctrl+Z: undoes a mark when there is one and is never passed on
    struct ChooseTool {
        Mark::Kind kind;
    };
    using Effect = std::variant<Pass, Undo, ChooseTool>;

    // `characters`: what the key typed without modifiers, when known; `positionLabel`:
    // the upper-case label of the key's position on the current layout, when it has
    // one; `flags`: the keyFlag bits held. While a label is typed every key goes to it.
    static Effect effect(const std::optional<QString>& characters, const std::optional<QString>& positionLabel,
                         quint64 flags, bool typingLabel);
};

} // namespace quorvel
