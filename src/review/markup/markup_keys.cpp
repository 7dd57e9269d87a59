#include "review/markup/markup_keys.h"

#include "platform/key_codes.h"

namespace quorvel {

namespace {

constexpr quint64 commandKeys = keyFlag::command | keyFlag::option | keyFlag::control;

// Exactly one printable ASCII character other than the space.
std::optional<QChar> asciiCharacter(const std::optional<QString>& characters)
{
    if (!characters || characters->size() != 1)
        return std::nullopt;
    const QChar c = characters->at(0);
    if (c.unicode() < 33 || c.unicode() > 126)
        return std::nullopt;
    return c;
}

MarkupKey::Effect byLabel(const QString& label, quint64 held)
{
    if (held == keyFlag::command)
        return label == QStringLiteral("Z") ? MarkupKey::Effect(MarkupKey::Undo{}) : MarkupKey::Pass{};
    if (held == 0)
        if (const auto kind = markKindForKeyLetter(label))
            return MarkupKey::ChooseTool{*kind};
    return MarkupKey::Pass{};
}

} // namespace

MarkupKey::Effect MarkupKey::effect(const std::optional<QString>& characters,
                                    const std::optional<QString>& positionLabel, quint64 flags, bool typingLabel)
{
    if (typingLabel)
        return Pass{};
    const quint64 held = flags & commandKeys;
    if (const auto typed = asciiCharacter(characters)) {
        // The editor's own shortcuts: a tool letter with no modifier at all, and Ctrl+Z.
        // Caps Lock types the letter in capitals without being a modifier.
        if (held == keyFlag::command)
            return typed->toUpper() == u'Z' ? Effect(Undo{}) : Pass{};
        if ((flags & (commandKeys | keyFlag::shift)) == 0)
            return byLabel(QString(typed->toUpper()), 0);
        return Pass{};
    }
    if (!positionLabel)
        return Pass{};
    return byLabel(*positionLabel, held);
}

} // namespace quorvel
