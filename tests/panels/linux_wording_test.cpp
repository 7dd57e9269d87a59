// What the user reads names Linux's keys and things: "Ctrl+Shift+2", "Tab", "your desktop",
// "Settings", "the tray", "Files". These tests read the texts that shortcuts, their check,
// headlines and key hints produce, and every string literal of the sources, for words of
// another platform.

#include "model/shortcut_check.h"
#include "panels/controls/key_hints.h"
#include "panels/headline.h"
#include "support/sim_desktop_test.h"

#include <QAccessible>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>

namespace quorvel::test {
namespace {

// The words of the other platform found in `text`.
QStringList foreignWords(const QString& text)
{
    static const QRegularExpression words(
        QStringLiteral("[\u2318\u21E7\u2325\u2303\u21E5\u21A9\u23CE]|\\bmacOS\\b|\\bMac\\b|\\bFinder\\b"
                       "|System Settings|menu[ -]bar"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto match = words.globalMatch(text); match.hasNext();)
        found.append(match.next().captured());
    return found;
}

TEST(ForeignWordsTest, findsEachWordOfTheOtherPlatformAndNothingElse)
{
    const struct {
        const char* text;
        const char* found; // split at "|"
    } cases[] = {
        {"Press \u2318\u21E7 2", "\u2318|\u21E7"},
        {"\u2325\u2303K", "\u2325|\u2303"},
        {"\u21E5 next, \u21A9 send all, \u23CE", "\u21E5|\u21A9|\u23CE"},
        {"macOS already uses this", "macOS"},
        {"Open it on your Mac.", "Mac"},
        {"Show in Finder", "Finder"},
        {"Open System Settings", "System Settings"},
        {"the Menu Bar and the menu-bar icon", "Menu Bar|menu-bar"},
        {"Ctrl+Shift+2 in Settings, from the tray, shown in Files", ""},
        {"viewfinder, Macintosh-free, machine", ""},
    };
    for (const auto& example : cases)
        EXPECT_EQ(foreignWords(QString::fromUtf8(example.text)).join(QLatin1Char('|')),
                  QString::fromUtf8(example.found))
            << example.text;
}

class LinuxWordingTest : public SimDesktopTest {
protected:
    const KeyboardLayout& layout() { return desktop.keyboardLayout(); }

    // Every text: reported with where it came from when it holds a foreign word.
    void expectLinuxWords(const QString& text, const QString& origin)
    {
        EXPECT_EQ(foreignWords(text), QStringList()) << origin.toStdString() << ": " << text.toStdString();
    }
};

constexpr quint32 everyModifier[] = {modifierMask::command, modifierMask::shift, modifierMask::option,
                                     modifierMask::control};
constexpr quint64 everyModifierFlag[] = {keyFlag::command, keyFlag::shift, keyFlag::option, keyFlag::control};

TEST_F(LinuxWordingTest, everyShortcutAndEveryHeldModifierReadsInLinuxNames)
{
    for (quint32 combination = 0; combination < 16; ++combination) {
        quint32 modifiers = 0;
        quint64 flags = 0;
        for (int bit = 0; bit < 4; ++bit)
            if (combination & (1u << bit)) {
                modifiers |= everyModifier[bit];
                flags |= everyModifierFlag[bit];
            }
        expectLinuxWords(Shortcut::heldModifiersText(flags), QStringLiteral("held modifiers"));
        expectLinuxWords(chordText(modifiers, QStringLiteral("V")), QStringLiteral("chord"));
        for (quint32 keyCode = 0; keyCode <= 127; ++keyCode) {
            const Shortcut shortcut{keyCode, modifiers};
            expectLinuxWords(shortcut.displayText(layout()), QStringLiteral("shortcut"));
            expectLinuxWords(shortcut.keyNames(layout()).join(QLatin1Char(' ')), QStringLiteral("key caps"));
            for (const auto& entry : shortcut.modifierEntries())
                expectLinuxWords(entry.name, QStringLiteral("modifier"));
        }
    }
    EXPECT_EQ((Shortcut{19, modifierMask::command | modifierMask::shift}).displayText(layout()),
              QStringLiteral("Ctrl+Shift+2"));
}

TEST_F(LinuxWordingTest, everyShortcutProblemSpeaksOfLinux)
{
    using Kind = ShortcutProblem::Kind;
    for (const Kind kind : {Kind::needsModifier, Kind::usedBySystem, Kind::neededEverywhere, Kind::takenByAnotherApp})
        expectLinuxWords(ShortcutProblem::of(kind).message(), QStringLiteral("shortcut problem"));
    for (const auto& [action, rawValue] : RawValues<AppAction>::table)
        expectLinuxWords(ShortcutProblem::usedBy(action).message(), QString::fromUtf8(rawValue.data()));

    // The check's own rule, in the names the user presses.
    const QString needsModifier = ShortcutProblem::of(Kind::needsModifier).message();
    for (const QString& name : modifierNames(modifierMask::command | modifierMask::control))
        EXPECT_TRUE(needsModifier.contains(name)) << name.toStdString();
}

TEST_F(LinuxWordingTest, aHeadlineShowsTheShortcutItIsGivenInTheSystemFont)
{
    const QString shortcut = Shortcut{19, modifierMask::command | modifierMask::shift}.displayText(layout());
    Headline headline(QStringLiteral("Press %1 to send to").arg(shortcut), QStringLiteral("Agent"), 20,
                      QStringLiteral("again"), Qt::red);
    const QList<QLabel*> words = headline.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(words.size(), 2);
    EXPECT_EQ(words[1]->text(), QStringLiteral("Ctrl+Shift+2"));
    EXPECT_NE(words[1]->font().family(), QStringLiteral("Young Serif"));
    for (const QLabel* word : words)
        expectLinuxWords(word->text(), QStringLiteral("headline word"));
    expectLinuxWords(QAccessible::queryAccessibleInterface(&headline)->text(QAccessible::Name),
                     QStringLiteral("headline"));
}

TEST_F(LinuxWordingTest, keyHintsAndTheCancelKeyShowLinuxKeysEachOnItsCap)
{
    KeyHints hints({{{Shortcut::keyName(36, layout())}, QStringLiteral("Send")},
                    {Shortcut{36, modifierMask::command}.keyNames(layout()), QStringLiteral("Paste and send")}});
    CancelKey cancel(QStringLiteral("Cancel"), [] {});
    QList<KeyHint*> shown = hints.findChildren<KeyHint*>();
    shown.append(cancel.findChild<KeyHint*>());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1]->caps().keys, (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Return")}));
    EXPECT_EQ(shown[2]->caps().keys, QStringList{QStringLiteral("Esc")});
    for (const KeyHint* hint : shown) {
        expectLinuxWords(hint->accessibleName(), QStringLiteral("hint"));
        for (const QString& key : hint->caps().keys)
            expectLinuxWords(key, QStringLiteral("hint key"));
    }
}

// The string and character literals of one C++ source, with their line numbers. Escapes
// are decoded so that a "\u2318" is read as the symbol it stands for.
class LiteralReader {
public:
    struct Literal {
        int line;
        QString text;
    };

    static QList<Literal> read(const QString& source)
    {
        LiteralReader reader(source);
        reader.run();
        return reader.literals;
    }

private:
    explicit LiteralReader(const QString& source)
        : source(source)
    {
    }

    QChar at(qsizetype index) const { return index < source.size() ? source[index] : QChar(); }

    void advanceTo(qsizetype end)
    {
        for (; position < end && position < source.size(); ++position)
            line += source[position] == QLatin1Char('\n') ? 1 : 0;
    }

    void skipPast(const QString& marker)
    {
        const qsizetype end = source.indexOf(marker, position);
        advanceTo(end < 0 ? source.size() : end + marker.size());
    }

    void run()
    {
        while (position < source.size()) {
            const QChar current = source[position];
            const bool lineStart = position == 0 || at(position - 1) == QLatin1Char('\n');
            if (lineStart && source.mid(position).startsWith(QLatin1String("#include")))
                skipPast(QStringLiteral("\n"));
            else if (current == QLatin1Char('/') && at(position + 1) == QLatin1Char('/'))
                skipPast(QStringLiteral("\n"));
            else if (current == QLatin1Char('/') && at(position + 1) == QLatin1Char('*'))
                skipPast(QStringLiteral("*/"));
            else if (current == QLatin1Char('R') && at(position + 1) == QLatin1Char('"'))
                readRaw();
            else if (current == QLatin1Char('"'))
                readQuoted(QLatin1Char('"'));
            else if (current == QLatin1Char('\'') && !(position > 0 && at(position - 1).isDigit()))
                readQuoted(QLatin1Char('\''));
            else
                advanceTo(position + 1);
        }
    }

    void readRaw()
    {
        const int startLine = line;
        const qsizetype open = source.indexOf(QLatin1Char('('), position);
        const QString delimiter = source.mid(position + 2, open - position - 2);
        const QString close = QLatin1Char(')') + delimiter + QLatin1Char('"');
        const qsizetype end = source.indexOf(close, open);
        literals.append({startLine, source.mid(open + 1, end - open - 1)});
        advanceTo(end + close.size());
    }

    void readQuoted(QChar quote)
    {
        const int startLine = line;
        QString text;
        advanceTo(position + 1);
        const auto ends = [&](QChar c) { return c == quote || c == QLatin1Char('\n'); };
        while (position < source.size() && !ends(source[position])) {
            if (source[position] != QLatin1Char('\\')) {
                text += source[position];
                advanceTo(position + 1);
                continue;
            }
            const QChar kind = at(position + 1);
            const int digits = kind == QLatin1Char('u') ? 4 : kind == QLatin1Char('U') ? 8 : 0;
            if (digits > 0) {
                const char32_t codePoint = source.mid(position + 2, digits).toUInt(nullptr, 16);
                text += QString::fromUcs4(&codePoint, 1);
                advanceTo(position + 2 + digits);
            } else {
                const QString plain = QStringLiteral("ntr0");
                const QString meant = QStringLiteral("\n\t\r ");
                const qsizetype index = plain.indexOf(kind);
                text += index >= 0 ? meant[index] : kind;
                advanceTo(position + 2);
            }
        }
        advanceTo(position + 1);
        literals.append({startLine, text});
    }

    const QString& source;
    qsizetype position = 0;
    int line = 1;
    QList<Literal> literals;
};

TEST(LiteralReaderTest, readsStringAndCharacterLiteralsButNotCommentsOrIncludes)
{
    const QString source = QStringLiteral("#include \"finder.h\"\n"
                                          "// the menu bar\n"
                                          "/* macOS\n */ auto a = QStringLiteral(\"one \\\"two\\\"\");\n"
                                          "char16_t b = u'\\u2318'; int c = 1'000; auto d = R\"x(raw \"Mac\")x\";\n"
                                          "auto e = \"tab\\tnew\\nline\";\n");
    QStringList read;
    for (const auto& literal : LiteralReader::read(source))
        read.append(QString::number(literal.line) + QLatin1Char(':') + literal.text);
    EXPECT_EQ(read,
              (QStringList{QStringLiteral("4:one \"two\""), QString::fromUtf8("5:\u2318"),
                           QStringLiteral("5:raw \"Mac\""), QStringLiteral("6:tab\tnew\nline")}));
}

// A bundle identifier ("com.apple.finder") names an application for the code, never for the user.
bool isIdentifier(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$"));
    return identifier.match(text).hasMatch();
}

TEST(LinuxWordingSourcesTest, noLiteralOfTheSourcesOrTranslationsNamesTheOtherPlatform)
{
    // Keys of the usage server's own format, which nobody reads on screen.
    const QSet<QString> wireKeys{QStringLiteral("macos")};
    QStringList offenders;
    const QString root = QStringLiteral(QUORVEL_SOURCE_DIR);
    QDirIterator sources(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    int files = 0;
    while (sources.hasNext()) {
        const QString path = sources.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (const auto& literal : LiteralReader::read(QString::fromUtf8(file.readAll())))
            if (!isIdentifier(literal.text) && !wireKeys.contains(literal.text) &&
                !foreignWords(literal.text).isEmpty())
                offenders.append(
                    QStringLiteral("%1:%2: %3").arg(path.mid(root.size() + 1)).arg(literal.line).arg(literal.text));
    }
    ASSERT_GT(files, 0) << "no sources under " << root.toStdString();

    // Translation tables: the English keys and what they become.
    QDirIterator tables(root + QStringLiteral("/resources"), {QStringLiteral("*.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
    while (tables.hasNext()) {
        const QString path = tables.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        for (auto entry = table.begin(); entry != table.end(); ++entry)
            for (const QString& text : {entry.key(), entry.value().toString()})
                if (!foreignWords(text).isEmpty())
                    offenders.append(path.mid(root.size() + 1) + QStringLiteral(": ") + text);
    }
    EXPECT_EQ(offenders, QStringList());
}

} // namespace
} // namespace quorvel::test
