#include "model/shortcut.h"

#include "model/localized_text.h"
#include "platform/keyboard_layout.h"

#include <QHashFunctions>

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

struct ModifierRow {
    const char* name; // English; shown translated
    quint32 mask;
    quint64 flag;
};

// Qt's order for shortcuts on Linux, with the Meta key called Super as the desktops do.
constexpr ModifierRow modifierRows[] = {
    {"Super", modifierMask::control, keyFlag::control},
    {"Ctrl", modifierMask::command, keyFlag::command},
    {"Alt", modifierMask::option, keyFlag::option},
    {"Shift", modifierMask::shift, keyFlag::shift},
};

QString nameOf(const ModifierRow& row)
{
    return localizedText(QString::fromLatin1(row.name));
}

// Keys that type no character, named as Qt names them on Linux; the function keys are
// never translated.
const QHash<quint32, QString>& specialKeyNames()
{
    static const QHash<quint32, QString> names{
        {49, QStringLiteral("Space")},     {36, QStringLiteral("Return")},  {48, QStringLiteral("Tab")},
        {51, QStringLiteral("Backspace")}, {117, QStringLiteral("Del")},    {53, QStringLiteral("Esc")},
        {123, QStringLiteral("Left")},     {124, QStringLiteral("Right")},  {126, QStringLiteral("Up")},
        {125, QStringLiteral("Down")},     {115, QStringLiteral("Home")},   {119, QStringLiteral("End")},
        {116, QStringLiteral("PgUp")},     {121, QStringLiteral("PgDown")},
    };
    return names;
}

const QHash<quint32, QString>& functionKeyNames()
{
    static const QHash<quint32, QString> names{
        {122, QStringLiteral("F1")},  {120, QStringLiteral("F2")},  {99, QStringLiteral("F3")},
        {118, QStringLiteral("F4")},  {96, QStringLiteral("F5")},   {97, QStringLiteral("F6")},
        {98, QStringLiteral("F7")},   {100, QStringLiteral("F8")},  {101, QStringLiteral("F9")},
        {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")}, {111, QStringLiteral("F12")},
        {105, QStringLiteral("F13")}, {107, QStringLiteral("F14")}, {113, QStringLiteral("F15")},
        {106, QStringLiteral("F16")}, {64, QStringLiteral("F17")},  {79, QStringLiteral("F18")},
        {80, QStringLiteral("F19")},  {90, QStringLiteral("F20")},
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

QStringList modifierNames(quint32 modifiers)
{
    QStringList names;
    for (const auto& row : modifierRows)
        if (modifiers & row.mask)
            names.append(nameOf(row));
    return names;
}

QString chordText(quint32 modifiers, const QString& key)
{
    return (modifierNames(modifiers) << key).join(QLatin1Char('+'));
}

bool holdsChord(const QString& text)
{
    return std::any_of(std::begin(modifierRows), std::end(modifierRows),
                       [&text](const ModifierRow& row) { return text.contains(nameOf(row) + QLatin1Char('+')); });
}

QList<Shortcut::ModifierEntry> Shortcut::modifierEntries() const
{
    QList<ModifierEntry> entries;
    for (const auto& row : modifierRows)
        if (modifiers & row.mask)
            entries.append({nameOf(row), row.flag});
    return entries;
}

QStringList Shortcut::keyNames(const KeyboardLayout& layout) const
{
    return modifierNames(modifiers) << keyName(keyCode, layout);
}

QString Shortcut::displayText(const KeyboardLayout& layout) const
{
    return chordText(modifiers, keyName(keyCode, layout));
}

std::optional<QString> Shortcut::specialKeyName(quint32 keyCode)
{
    const auto special = specialKeyNames().find(keyCode);
    if (special != specialKeyNames().end())
        return localizedText(*special);
    const auto function = functionKeyNames().find(keyCode);
    if (function != functionKeyNames().end())
        return *function;
    return std::nullopt;
}

QString Shortcut::keyName(quint32 keyCode, const KeyboardLayout& layout)
{
    if (const auto special = specialKeyName(keyCode))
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

QString Shortcut::heldModifiersText(quint64 flags)
{
    QString text;
    for (const auto& row : modifierRows)
        if (flags & row.flag)
            text += nameOf(row) + QLatin1Char('+');
    return text;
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
