#pragma once

#include "platform/key_codes.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class KeyboardLayout;

// The stored modifier mask of a shortcut.
namespace modifierMask {
inline constexpr quint32 command = 0x100;
inline constexpr quint32 shift = 0x200;
inline constexpr quint32 option = 0x800;
inline constexpr quint32 control = 0x1000;
} // namespace modifierMask

// A global key shortcut: the key by position and the modifiers held with it.
struct Shortcut {
    quint32 keyCode = 0;
    quint32 modifiers = 0; // modifierMask bits

    struct ModifierEntry {
        QString symbol;
        quint64 flag; // keyFlag bit
    };

    // The modifiers held, in display order: ⌘ ⇧ ⌥ ⌃.
    QList<ModifierEntry> modifierEntries() const;
    QString modifierSymbols() const;
    // How the shortcut is shown: its modifier symbols directly followed by the key name.
    QString displayText(const KeyboardLayout& layout) const;

    // The name of a key: a special name, what the layout types, or "#" and the code.
    static QString keyName(quint32 keyCode, const KeyboardLayout& layout);
    // From a key press; only Command, Shift, Option and Control count.
    static Shortcut fromKeyPress(const KeyPress& press);
    // The symbols of the modifiers held so far, as while recording a shortcut.
    static QString heldModifierSymbols(quint64 flags);

    // {"keyCode": …, "modifiers": …}; both must be unsigned 32-bit numbers to read.
    QJsonObject toJson() const;
    static std::optional<Shortcut> fromJson(const QJsonValue& json);

    bool operator==(const Shortcut&) const = default;
};

size_t qHash(const Shortcut& shortcut, size_t seed = 0);

} // namespace quorvel
