#include "model/file_names.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <ctime>

namespace quorvel {
namespace {

const QDateTime fourthOfMay(QDate(2026, 5, 4), QTime(13, 7, 9), Qt::LocalTime);

// The process's time zone, for one test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
        : previous(qgetenv("TZ"))
        , hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadZone)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray previous;
    bool hadZone;
};

class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(previous); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    QLocale previous;
};

TEST(FileNameDateTest, isTheSameInEveryRegion)
{
    const QLocale regions[] = {
        QLocale(QLocale::English, QLocale::UnitedStates), // 12-hour clock
        QLocale(QLocale::Arabic, QLocale::SaudiArabia), // other digits and calendar
        QLocale(QLocale::Thai, QLocale::Thailand),
        QLocale(QLocale::German, QLocale::Germany),
    };
    for (const QLocale& region : regions) {
        const ScopedDefaultLocale inRegion(region);
        EXPECT_EQ(fileNameDate(fourthOfMay), QStringLiteral("2026-05-04 13.07.09")) << region.name().toStdString();
    }
}

TEST(FileNameDateTest, showsTheMomentInTheCurrentTimeZone)
{
    const ScopedTimeZone india("Asia/Kolkata"); // 5½ hours ahead, no summer time
    const QDateTime moment(QDate(2026, 5, 4), QTime(7, 37, 9), Qt::UTC);
    EXPECT_EQ(fileNameDate(moment), QStringLiteral("2026-05-04 13.07.09"));
}

TEST(LinkHostTest, takesTheHostOfWebAddressesOnly)
{
    const struct {
        const char* address;
        std::optional<const char*> host;
    } cases[] = {
        {"https://example.com/page?q=1", "example.com"},
        {"HTTPS://WWW.Example.COM:8080/x", "example.com"},
        {"http://user:secret@www.example.org/", "example.org"},
        {"https://wwwx.example.com/", "wwwx.example.com"},
        {"https://www2.example.com/", "www2.example.com"},
        {"https://www.", ""},
        {"example.com/page", std::nullopt},
        {"www.example.com", std::nullopt},
        {"ftp://example.com/file", std::nullopt},
        {"file:///home/user/page.html", std::nullopt},
        {"https:///path-only", std::nullopt},
        {"https://exa mple.com/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& example : cases) {
        const auto host = linkHost(QString::fromUtf8(example.address));
        if (example.host)
            EXPECT_EQ(host, QString::fromUtf8(*example.host)) << example.address;
        else
            EXPECT_FALSE(host) << example.address;
    }
}

TEST(SafeNamePartTest, cleansATextIntoAPieceOfAFileName)
{
    const QString thirtyOneAccents = QString(QStringLiteral("e\u0301")).repeated(31);
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("My: File/Name?"), QStringLiteral("My File Name")},
        {QStringLiteral("..hidden"), QStringLiteral("hidden")},
        {QString(), QString()},
        {QStringLiteral("..."), QString()},
        {QStringLiteral("///"), QString()},
        {QStringLiteral("two\nlines"), QStringLiteral("two lines")},
        {QStringLiteral("  lots \t of\u00A0\u00A0 space  "), QStringLiteral("lots of space")},
        {QStringLiteral("a$b`c|d;e&f!g#h%i{j}k[l]m~n"), QStringLiteral("a b c d e f g h i j k l m n")},
        {QStringLiteral("quote\"s and 'ticks' <x> *y* \\z\\"), QStringLiteral("quote s and ticks x y z")},
        {QStringLiteral("zero\u200Bwidth\u0007bell"), QStringLiteral("zero width bell")},
        {QStringLiteral("para\u2029graph"), QStringLiteral("para graph")},
        // 40 characters whose 30th is a space: cut to 30, then the space goes.
        {QStringLiteral("abcdefghijklmnopqrstuvwxyzabc defghijklm"), QStringLiteral("abcdefghijklmnopqrstuvwxyzabc")},
        {QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("Zażółć gęślą jaźń")},
        // Characters as the user sees them, not code units, are counted and kept whole.
        {thirtyOneAccents, QString(QStringLiteral("e\u0301")).repeated(30)},
        {QString(QStringLiteral("🇵🇱")).repeated(31), QString(QStringLiteral("🇵🇱")).repeated(30)},
    };
    for (const auto& example : cases)
        EXPECT_EQ(safeNamePart(example.text), example.expected) << example.text.toStdString();
}

TEST(DefaultFileNameTest, joinsTheWordTheSourceTheDateAndTheCounter)
{
    const struct {
        std::optional<QString> name;
        bool recording;
        std::optional<FileCounter> counter;
        QString expected;
    } cases[] = {
        {QStringLiteral("Preview"), false, FileCounter{2, 3},
         QStringLiteral("Quorvel Preview 2026-05-04 13.07.09 2 of 3")},
        {std::nullopt, true, std::nullopt, QStringLiteral("Quorvel Recording 2026-05-04 13.07.09")},
        {std::nullopt, false, std::nullopt, QStringLiteral("Quorvel 2026-05-04 13.07.09")},
        {QStringLiteral("///"), false, std::nullopt, QStringLiteral("Quorvel 2026-05-04 13.07.09")},
        {QString(), true, FileCounter{1, 12}, QStringLiteral("Quorvel Recording 2026-05-04 13.07.09 1 of 12")},
        {QStringLiteral("docs.example.com"), false, std::nullopt,
         QStringLiteral("Quorvel docs.example.com 2026-05-04 13.07.09")},
    };
    for (const auto& example : cases)
        EXPECT_EQ(defaultFileName(example.name, fourthOfMay, example.recording, example.counter), example.expected);
}

TEST(DefaultFileNameTest, translatedPiecesKeepOrdinarySpaces)
{
    test::ScopedTranslations polish({
        {QStringLiteral("Quorvel Recording"), QStringLiteral("Nagranie w Quorvel")},
        {QStringLiteral("%@ of %@"), QStringLiteral("%@ z %@")},
    });
    EXPECT_EQ(defaultFileName(std::nullopt, fourthOfMay, true, FileCounter{2, 3}),
              QStringLiteral("Nagranie w Quorvel 2026-05-04 13.07.09 2 z 3"));
}

TEST(SplitOnWhitespaceTest, givesTheWordsBetweenAnyWhiteSpace)
{
    const struct {
        QString text;
        QStringList words;
    } cases[] = {
        {QStringLiteral("  send\tto\nthe\u00A0agent\u2003now  "),
         {QStringLiteral("send"), QStringLiteral("to"), QStringLiteral("the"), QStringLiteral("agent"),
          QStringLiteral("now")}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("zero\u200Bwidth"), {QStringLiteral("zero\u200Bwidth")}},
        {QStringLiteral(" \r\n\t\u00A0 "), {}},
        {QString(), {}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(splitOnWhitespace(example.text), example.words) << example.text.toStdString();
}

TEST(SingleLineTextTest, putsATextOnOneLine)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("  a\tb\r\nc\u0007  "), QStringLiteral("a b  c")},
        {QStringLiteral("x\u000By\u000Cz"), QStringLiteral("xyz")},
        {QStringLiteral("zero\u200Bwidth"), QStringLiteral("zerowidth")},
        {QStringLiteral("\u00A0\u2003inner  runs stay\u00A0"), QStringLiteral("inner  runs stay")},
        {QStringLiteral("\n\n"), QString()},
    };
    for (const auto& example : cases)
        EXPECT_EQ(singleLineText(example.text), example.expected) << example.text.toStdString();
}

TEST(CharacterCountTest, countsWhatTheUserSeesAsOneCharacter)
{
    const struct {
        QString text;
        qsizetype count;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("héllo"), 5},
        {QStringLiteral("he\u0301llo"), 5},
        {QStringLiteral("🇵🇱"), 1},
        {QStringLiteral("👨\u200D👩\u200D👧"), 1},
        {QStringLiteral("a\r\nb"), 3},
    };
    for (const auto& example : cases)
        EXPECT_EQ(characterCount(example.text), example.count) << example.text.toStdString();
}

} // namespace
} // namespace quorvel
