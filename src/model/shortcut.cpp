#include "shortcut.h"

#include "platform/keyboard_layout.h"

#include <QHashFunctions>

#include <limits>

namespace quorvel {

namespace {

struct ModifierRow {
    char16_t symbol;
    quint32 mask;
    quint64 flag;
};

// The display order.
constexpr ModifierRow modifierRows[] = {
    {u'\u2318', modifierMask::command, keyFlag::command},
    {u'\u21E7', modifierMask::shift, keyFlag::shift},
    {u'\u2325', modifierMask::option, keyFlag::option},
    {u'\u2303', modifierMask::control, keyFlag::control},
};

const QHash<quint32, QString>& specialKeyNames()
{
    static const QHash<quint32, QString> names{
        {49, QStringLiteral("Space")}, {36, QStringLiteral("\u21A9")}, {48, QStringLiteral("\u21E5")},
        {51, QStringLiteral("\u232B")}, {117, QStringLiteral("\u2326")}, {53, QStringLiteral("\u238B")},
        {123, QStringLiteral("\u2190")}, {124, QStringLiteral("\u2192")}, {126, QStringLiteral("\u2191")},
        {125, QStringLiteral("\u2193")}, {115, QStringLiteral("\u2196")}, {119, QStringLiteral("\u2198")},
        {116, QStringLiteral("\u21DE")}, {121, QStringLiteral("\u21DF")}, {122, QStringLiteral("F1")},
        {120, QStringLiteral("F2")}, {99, QStringLiteral("F3")}, {118, QStringLiteral("F4")},
        {96, QStringLiteral("F5")}, {97, QStringLiteral("F6")}, {98, QStringLiteral("F7")},
        {100, QStringLiteral("F8")}, {101, QStringLiteral("F9")}, {109, QStringLiteral("F10")},
        {103, QStringLiteral("F11")}, {111, QStringLiteral("F12")}, {105, QStringLiteral("F13")},
        {107, QStringLiteral("F14")}, {113, QStringLiteral("F15")}, {106, QStringLiteral("F16")},
        {64, QStringLiteral("F17")}, {79, QStringLiteral("F18")}, {80, QStringLiteral("F19")},
        {90, QStringLiteral("F20")},
    };
    return names;
}

std::optional<quint32> unsigned32(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > std::numeric_limits<quint32>::max() || number != double(quint64(number)))
        return std::nullopt;
    return quint32(number);
}

} // namespace

QList<Shortcut::ModifierEntry> Shortcut::modifierEntries() const
{
    QList<ModifierEntry> entries;
    for (const auto& row : modifierRows)
        if (modifiers & row.mask)
            entries.append({QString(QChar(row.symbol)), row.flag});
    return entries;
}

QString Shortcut::modifierSymbols() const
{
    QString symbols;
    for (const auto& entry : modifierEntries())
        symbols += entry.symbol;
    return symbols;
}

QString Shortcut::displayText(const KeyboardLayout& layout) const
{
    return modifierSymbols() + keyName(keyCode, layout);
}

QString Shortcut::keyName(quint32 keyCode, const KeyboardLayout& layout)
{
    const auto special = specialKeyNames().find(keyCode);
    if (special != specialKeyNames().end())
        return *special;
    if (keyCode <= 0xFFFF) {
        const auto typed = layout.displayText(keyCode);
        if (typed && !typed->isEmpty())
            return typed->toUpper();
    }
    return QLatin1Char('#') + QString::number(keyCode);
}

Shortcut Shortcut::fromKeyPress(const KeyPress& press)
{
    Shortcut shortcut{press.keyCode, 0};
    for (const auto& row : modifierRows)
        if (press.flags & row.flag)
            shortcut.modifiers |= row.mask;
    return shortcut;
}

QString Shortcut::heldModifierSymbols(quint64 flags)
{
    QString symbols;
    for (const auto& row : modifierRows)
        if (flags & row.flag)
            symbols += QChar(row.symbol);
    return symbols;
}

QJsonObject Shortcut::toJson() const
{
    return {{QStringLiteral("keyCode"), qint64(keyCode)}, {QStringLiteral("modifiers"), qint64(modifiers)}};
}

std::optional<Shortcut> Shortcut::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const auto keyCode = unsigned32(object.value(QStringLiteral("keyCode")));
    const auto modifiers = unsigned32(object.value(QStringLiteral("modifiers")));
    if (!json.isObject() || !keyCode || !modifiers)
        return std::nullopt;
    return Shortcut{*keyCode, *modifiers};
}

size_t qHash(const Shortcut& shortcut, size_t seed)
{
    return qHashMulti(seed, shortcut.keyCode, shortcut.modifiers);
}

} // namespace quorvel
