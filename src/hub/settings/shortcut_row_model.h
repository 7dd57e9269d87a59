#pragma once

#include "model/app_action.h"
#include "model/shortcut.h"
#include "model/shortcut_check.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

class HotkeyCenter;
class KeyboardLayout;

// What a shortcut field shows: the recording prompt with the modifiers held so far, or
// the shortcut as Linux writes it ("Ctrl+Shift+2"), or "None".
namespace shortcutFieldText {
QString cap(bool recording, quint64 held, const std::optional<Shortcut>& value, const KeyboardLayout& layout);
// The text of the field when it does not record.
QString value(const std::optional<Shortcut>& value, const KeyboardLayout& layout);
// Read by assistive technology: "<what the shortcut does>: <the shortcut>".
QString accessibleName(const QString& label, const std::optional<Shortcut>& value, const KeyboardLayout& layout);
// The title of the button beside the cap.
QString toggleTitle(bool recording);
// The tooltip of every shortcut field: how to record, cancel and turn off.
QString hint();
} // namespace shortcutFieldText

// The settings row of one action's global shortcut: the current shortcut, whether
// "Reset" is offered, and the message of the last refusal in this row.
class ShortcutRowModel final : public QObject {
    Q_OBJECT
public:
    ShortcutRowModel(AppAction action, HotkeyCenter& center, QObject* parent = nullptr);

    AppAction action() const { return rowAction; }
    std::optional<Shortcut> current() const;
    // Offered while the shortcut differs from the action's default; for an action
    // without a default, while it has one.
    bool showsReset() const;
    // The row's own message, else the message of the problem the page hands in.
    std::optional<QString> message(const std::optional<ShortcutProblem>& handedIn) const;

    // The field's result callback: judged and stored by the hotkey centre; a problem keeps
    // the field recording.
    std::optional<ShortcutProblem> change(std::optional<Shortcut> shortcut);
    // The field's cancel callback.
    void cancelled();
    void reset();

Q_SIGNALS:
    void changed();

private:
    void setMessage(std::optional<QString> text);

    AppAction rowAction;
    HotkeyCenter& center;
    std::optional<QString> ownMessage;
};

} // namespace quorvel
