#include "hub/settings/shortcut_row_model.h"

#include "input/hotkey_center.h"
#include "model/localized_text.h"

namespace quorvel {

namespace shortcutFieldText {

QString cap(bool recording, quint64 held, const std::optional<Shortcut>& shown, const KeyboardLayout& layout)
{
    if (!recording)
        return value(shown, layout);
    if (held == 0)
        return localizedText(QStringLiteral("Press keys…"));
    return Shortcut::heldModifiersText(held) + QStringLiteral("…");
}

QString value(const std::optional<Shortcut>& shown, const KeyboardLayout& layout)
{
    return shown ? shown->displayText(layout) : localizedText(QStringLiteral("None"));
}

QString accessibleName(const QString& label, const std::optional<Shortcut>& shown, const KeyboardLayout& layout)
{
    return localizedFormat(QStringLiteral("%@: %@"), {label, value(shown, layout)});
}

QString toggleTitle(bool recording)
{
    return localizedText(recording ? QStringLiteral("Cancel") : QStringLiteral("Change"));
}

QString hint()
{
    return localizedText(
        QStringLiteral("Click, then press the new shortcut. Esc cancels, Delete or Backspace turns it off."));
}

} // namespace shortcutFieldText

ShortcutRowModel::ShortcutRowModel(AppAction action, HotkeyCenter& center, QObject* parent)
    : QObject(parent)
    , rowAction(action)
    , center(center)
{
    // Any change of the stored shortcuts makes an old refusal moot.
    connect(&center, &HotkeyCenter::shortcutsChanged, this, [this] {
        setMessage(std::nullopt);
        Q_EMIT changed();
    });
    connect(&center, &HotkeyCenter::failedChanged, this, &ShortcutRowModel::changed);
}

std::optional<Shortcut> ShortcutRowModel::current() const
{
    const QMap<AppAction, Shortcut> shortcuts = center.shortcuts();
    const auto found = shortcuts.constFind(rowAction);
    return found == shortcuts.cend() ? std::nullopt : std::optional(*found);
}

bool ShortcutRowModel::showsReset() const
{
    const std::optional<Shortcut> standard = HotkeyCenter::defaultShortcut(rowAction);
    return standard ? current() != standard : current().has_value();
}

std::optional<QString> ShortcutRowModel::message(const std::optional<ShortcutProblem>& handedIn) const
{
    if (ownMessage)
        return ownMessage;
    if (handedIn)
        return handedIn->message();
    return std::nullopt;
}

std::optional<ShortcutProblem> ShortcutRowModel::change(std::optional<Shortcut> shortcut)
{
    const std::optional<ShortcutProblem> problem = center.setShortcut(shortcut, rowAction);
    setMessage(problem ? std::optional(problem->message()) : std::nullopt);
    return problem;
}

void ShortcutRowModel::cancelled()
{
    setMessage(std::nullopt);
}

void ShortcutRowModel::reset()
{
    change(HotkeyCenter::defaultShortcut(rowAction));
}

void ShortcutRowModel::setMessage(std::optional<QString> text)
{
    if (ownMessage == text)
        return;
    ownMessage = std::move(text);
    Q_EMIT changed();
}

} // namespace quorvel
