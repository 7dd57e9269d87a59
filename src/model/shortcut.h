#pragma once

#include "platform/key_codes.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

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

// The names of the modifiers set in `modifiers` (modifierMask bits), in the order Linux
// shows them: Super, Ctrl, Alt, Shift. Command is Ctrl, Option is Alt, Control is Super.
QStringList modifierNames(quint32 modifiers);
// A chord as Linux writes it, the modifiers and the key joined by "+": Command-V is "Ctrl+V".
QString chordText(quint32 modifiers, const QString& key);
// Whether a text holds a chord written as above: a modifier's name directly followed by "+".
bool holdsChord(const QString& text);

// A global key shortcut: the key by position and the modifiers held with it.
struct Shortcut {
    quint32 keyCode = 0;
    quint32 modifiers = 0; // modifierMask bits

    struct ModifierEntry {
        QString name;
        quint64 flag; // keyFlag bit
    };

    // The modifiers held, in the order of modifierNames.
    QList<ModifierEntry> modifierEntries() const;
    // Each key on its own, modifiers first, for drawing one cap per key: "Ctrl", "Shift", "2".
    QStringList keyNames(const KeyboardLayout& layout) const;
    // How the shortcut is shown: "Ctrl+Shift+2".
    QString displayText(const KeyboardLayout& layout) const;

    // The name of a key: a special name, what the layout types, or "#" and the code.
    static QString keyName(quint32 keyCode, const KeyboardLayout& layout);
    // The name of a key that types no character (Return, Tab, Esc, the arrows and the
    // like), which needs no layout; none for the other keys.
    static std::optional<QString> specialKeyName(quint32 keyCode);
    // From a key press; only Command, Shift, Option and Control count.
    static Shortcut fromKeyPress(const KeyPress& press);
    // The modifiers held so far while recording a shortcut, each followed by "+"
    // ("Ctrl+Shift+"); empty when none is held.
    static QString heldModifiersText(quint64 flags);

    // {"keyCode": …, "modifiers": …}; both must be unsigned 32-bit numbers to read.
    QJsonObject toJson() const;
    static std::optional<Shortcut> fromJson(const QJsonValue& json);

    bool operator==(const Shortcut&) const = default;
};

size_t qHash(const Shortcut& shortcut, size_t seed = 0);

} // namespace quorvel
