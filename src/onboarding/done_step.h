#pragma once

#include "model/app_action.h"
#include "onboarding/setup_context.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace quorvel {

class Keycap;
class Split;

// The closing line's words: all but the last, then the last, which is drawn on a key.
struct ClosingWords {
    QString leading; // joined with single spaces; empty for a one-word text
    QString last; // empty for a text without words

    bool operator==(const ClosingWords&) const = default;
};

ClosingWords closingWords(const QString& text);

// The subtitle: the Send list's shortcut when it has one, else the tray icon.
QString doneSubtitle(const HotkeyCenter& hotkeys, const KeyboardLayout& layout);
// What an action's key cap reads: its shortcut, or "None".
QString doneKeycapText(AppAction action, const HotkeyCenter& hotkeys, const KeyboardLayout& layout);

// The last step: how to send from now on, the shortcuts of two actions and a closing
// picture. "Open Quorvel" ends the setup.
class DoneStep final : public QWidget {
    Q_OBJECT
public:
    // The rows the step lists, in order.
    static const QList<AppAction>& actions();

    explicit DoneStep(const SetupContext& context, QWidget* parent = nullptr);

    Split& frame() const { return *split; }
    QList<Keycap*> keycaps() const { return caps; }

private:
    void showShortcuts();

    const HotkeyCenter& hotkeys;
    const KeyboardLayout& layout;
    Split* split;
    QList<Keycap*> caps;
};

} // namespace quorvel
