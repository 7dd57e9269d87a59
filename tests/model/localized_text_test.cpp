#include "model/localized_text.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const QChar nbsp(0x00A0);

QString withNoBreak(QString text)
{
    return text.replace(QLatin1Char('_'), nbsp);
}

TEST(LocalizedTextTest, anUntranslatedTextComesBackUnchangedEvenWithOneLetterWords)
{
    EXPECT_EQ(localizedText(QStringLiteral("Take a picture as I say")), QStringLiteral("Take a picture as I say"));
    EXPECT_EQ(localizedText(QStringLiteral("100% done")), QStringLiteral("100% done"));
}

TEST(LocalizedTextTest, oneLetterWordsAreBoundToTheNextWord)
{
    const struct {
        const char* text;
        const char* expected; // "_" marks a no-break space
    } cases[] = {
        {"w domu i w pracy", "w_domu i_w_pracy"},
        {"bo tak", "bo tak"}, // a letter inside a word
        {"2a b", "2a b"}, // preceded by a digit
        {"a i o", "a_i_o"}, // matches do not overlap yet each letter qualifies
        {"Z tobą", "Z_tobą"}, // upper case
        {"(a) b", "(a) b"}, // followed by a bracket, not a space
        {"x y", "x y"}, // not one of the six letters
        {"żaden", "żaden"}, // no space at all
        {"ą a b", "ą a_b"}, // after a non-ASCII letter and a space
    };
    for (const auto& example : cases)
        EXPECT_EQ(bindOneLetterWords(QString::fromUtf8(example.text)), withNoBreak(QString::fromUtf8(example.expected)))
            << example.text;
}

TEST(LocalizedTextTest, translatedTextsGetTheRuleAndPlainFormatsDoNot)
{
    test::ScopedTranslations polish({
        {QStringLiteral("At home and at work"), QStringLiteral("w domu i w pracy")},
        {QStringLiteral("%@ in a folder"), QStringLiteral("%@ w folderze")},
        {QStringLiteral("Nospace"), QStringLiteral("Bezspacji")},
    });
    EXPECT_EQ(localizedText(QStringLiteral("At home and at work")), withNoBreak(QStringLiteral("w_domu i_w_pracy")));
    EXPECT_EQ(localizedText(QStringLiteral("Nospace")), QStringLiteral("Bezspacji"));
    EXPECT_EQ(localizedFormat(QStringLiteral("%@ in a folder"), {QStringLiteral("zdjęcie")}),
              withNoBreak(QStringLiteral("zdjęcie w_folderze")));
    EXPECT_EQ(localizedFormatPlain(QStringLiteral("%@ in a folder"), {QStringLiteral("zdjęcie")}),
              QStringLiteral("zdjęcie w folderze"));
}

TEST(LocalizedTextTest, pluralsInEnglish)
{
    EXPECT_EQ(localizedPlural(1, QStringLiteral("1 file %d"), QStringLiteral("%d files")), QStringLiteral("1 file %d"));
    EXPECT_EQ(localizedPlural(3, QStringLiteral("1 file"), QStringLiteral("%d files")), QStringLiteral("3 files"));
    EXPECT_EQ(localizedPlural(0, QStringLiteral("1 file"), QStringLiteral("%d files")), QStringLiteral("0 files"));
    EXPECT_EQ(localizedPlural(-1, QStringLiteral("1 file"), QStringLiteral("%d files")), QStringLiteral("-1 files"));
}

TEST(LocalizedTextTest, pluralsInALanguageWithFewAndManyForms)
{
    test::ScopedTranslations polish({
        {QStringLiteral("1 file"), QStringLiteral("1 plik")},
        {QStringLiteral("%d files [few]"), QStringLiteral("%d pliki")},
        {QStringLiteral("%d files [many]"), QStringLiteral("%d plików")},
    });
    const struct {
        qint64 count;
        const char* expected;
    } cases[] = {
        {1, "1 plik"},     {2, "2 pliki"},    {3, "3 pliki"},      {22, "22 pliki"}, {104, "104 pliki"},
        {5, "5 plików"},   {12, "12 plików"}, {112, "112 plików"}, {0, "0 plików"},  {11, "11 plików"},
        {25, "25 plików"}, {-2, "-2 plików"}, {-22, "-22 plików"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(localizedPlural(example.count, QStringLiteral("1 file"), QStringLiteral("%d files")),
                  QString::fromUtf8(example.expected))
            << example.count;
}

TEST(LocalizedTextTest, aLanguageWithOnlyTheManyFormUsesItForFewRatherThanTheRawKey)
{
    test::ScopedTranslations partial({{QStringLiteral("%d files [many]"), QStringLiteral("%d plików")}});
    EXPECT_EQ(localizedPlural(3, QStringLiteral("1 file"), QStringLiteral("%d files")), QStringLiteral("3 plików"));
}

TEST(LocalizedTextTest, nameFormFallsBackToTheOrdinaryText)
{
    EXPECT_EQ(localizedNameForm(QStringLiteral("the clipboard")), QStringLiteral("the clipboard"));
    test::ScopedTranslations polish({
        {QStringLiteral("the clipboard"), QStringLiteral("schowek")},
        {QStringLiteral("a folder [name]"), QStringLiteral("w folderze")},
        {QStringLiteral("a folder"), QStringLiteral("folder")},
    });
    EXPECT_EQ(localizedNameForm(QStringLiteral("the clipboard")), QStringLiteral("schowek"));
    EXPECT_EQ(localizedNameForm(QStringLiteral("a folder")), withNoBreak(QStringLiteral("w_folderze")));
}

TEST(FormatTextTest, placeholders)
{
    EXPECT_EQ(formatText(QStringLiteral("Pasted into %@"), {QStringLiteral("Claude")}),
              QStringLiteral("Pasted into Claude"));
    EXPECT_EQ(formatText(QStringLiteral("%d of %d, 100%%"), {2, 5}), QStringLiteral("2 of 5, 100%"));
    EXPECT_EQ(formatText(QStringLiteral("%2$@ before %1$@"), {QStringLiteral("b"), QStringLiteral("a")}),
              QStringLiteral("a before b"));
    EXPECT_EQ(formatText(QStringLiteral("%ld ms, %.1f s"), {qint64(1234567), 1.24}),
              QStringLiteral("1234567 ms, 1.2 s"));
    EXPECT_EQ(formatText(QStringLiteral("%@ and %@"), {QStringLiteral("one")}), QStringLiteral("one and "));
    const QLocale german(QLocale::German);
    EXPECT_EQ(formatText(QStringLiteral("%.1f s of %d"), {1234.5, 1234}, &german), QStringLiteral("1234,5 s of 1234"));
}

} // namespace
} // namespace quorvel
