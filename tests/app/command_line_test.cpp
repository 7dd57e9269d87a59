#include "app/command_line.h"

#include "flow/link_grammar.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

QStringList words(const char* line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

// One user-perceived character of 11 UTF-16 code units and 25 bytes of UTF-8.
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");

TEST(CommandLineTest, ASendCommandBecomesTheLinkItStandsFor)
{
    struct SendCase {
        QStringList arguments;
        LinkRequest expected;
    };
    const std::vector<SendCase> cases{
        {words("send --what area"), LinkRequest{AppAction::screenshot, {}, {}, false}},
        {words("send --what list"), LinkRequest{AppAction::palette, {}, {}, false}},
        {words("send --to clipboard --what copy-area"),
         LinkRequest{AppAction::screenshotToClipboard, QStringLiteral("clipboard"), {}, false}},
        {QStringList{QStringLiteral("send"), QStringLiteral("--what=text"), QStringLiteral("--to=Claude in Chrome"),
                     QStringLiteral("--ask"), QStringLiteral("Why & how? 100% a+b")},
         LinkRequest{AppAction::selection, QStringLiteral("Claude in Chrome"), QStringLiteral("Why & how? 100% a+b"),
                     false}},
        // Blank names and questions count as none, as in a link.
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("page"), QStringLiteral("--to"),
                     QStringLiteral("  "), QStringLiteral("--ask"), QStringLiteral(" ")},
         LinkRequest{AppAction::page, {}, {}, false}},
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("text"), QStringLiteral("--ask"),
                     QString(301, u'q')},
         LinkRequest{AppAction::selection, {}, QString(300, u'q'), false}},
        // The question is trimmed before it is cut, so all 300 characters arrive.
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("text"), QStringLiteral("--ask"),
                     QStringLiteral("  ") + QString(300, u'q')},
         LinkRequest{AppAction::selection, {}, QString(300, u'q'), false}},
        // The heaviest question a user can write still makes a link the running copy reads.
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("text"), QStringLiteral("--ask"),
                     family.repeated(301)},
         LinkRequest{AppAction::selection, {}, family.repeated(300), false}},
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("area"), QStringLiteral("--to"),
                     QString(maxLinkNameLength, u'n')},
         LinkRequest{AppAction::screenshot, QString(maxLinkNameLength, u'n'), {}, false}},
    };
    for (const SendCase& entry : cases) {
        SCOPED_TRACE(qPrintable(entry.arguments.join(u' ')));
        const auto command = readSendCommand(entry.arguments);
        ASSERT_TRUE(command);
        ASSERT_TRUE(command->link);
        EXPECT_EQ(command->exitCode, 0);
        EXPECT_EQ(parseLink(*command->link), entry.expected);
    }
}

TEST(CommandLineTest, UsageErrorsExitWithTwoAndOneLineOfReason)
{
    const std::vector<std::pair<QStringList, const char*>> cases{
        {words("send"), "--what is missing"},
        {words("send --what"), "--what needs a value"},
        {words("send --what repeat"), "'repeat' is not something to send"},
        {words("send --what shot"), "'shot' is not something to send"},
        {words("send --what area --what window"), "--what is given twice"},
        {words("send --what area --voice"), "unknown argument '--voice'"},
        {words("send --what area extra"), "unknown argument 'extra'"},
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("area"), QStringLiteral("--to"),
                     QString(9000, u'n')},
         "--to is longer than 200 characters"},
        // Control characters are quoted, never written to the terminal as they are.
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("a\nb\x1b[2J\u202Ec")},
         "'a\\nb\\e[2J\\u{202E}c' is not something to send"},
        {QStringList{QStringLiteral("send"), QStringLiteral("--\x07")}, "unknown argument '--\\u{0007}'"},
        {QStringList{QStringLiteral("send"), QStringLiteral("--what"), QStringLiteral("a\u2028b\u2029c")},
         "'a\\u{2028}b\\u{2029}c' is not something to send"},
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(qPrintable(arguments.join(u' ')));
        const auto command = readSendCommand(arguments);
        ASSERT_TRUE(command);
        EXPECT_FALSE(command->link);
        EXPECT_EQ(command->exitCode, usageErrorExitCode);
        EXPECT_TRUE(command->output.contains(QString::fromUtf8(reason))) << qPrintable(command->output);
        EXPECT_EQ(command->output.count(u'\n'), 1);
    }
}

TEST(CommandLineTest, HelpAndOtherArguments)
{
    const auto help = readSendCommand(words("send --what area --help"));
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->link);
    EXPECT_EQ(help->exitCode, 0);
    EXPECT_TRUE(help->output.contains(QLatin1String("--what <action>")));
    EXPECT_TRUE(help->output.contains(QLatin1String("copy-area")));
    EXPECT_FALSE(help->output.contains(QLatin1String("repeat")));

    EXPECT_FALSE(readSendCommand({}));
    EXPECT_FALSE(readSendCommand(words("quorvel://area")));
    EXPECT_FALSE(readSendCommand(words("--what area")));
}

TEST(CommandLineTest, AStartHandsOnItsFirstLinkAndNoMoreOfAHugeOneThanShowsItIsTooLong)
{
    EXPECT_EQ(handedArguments(words("--verbose https://example.org QUORVEL://page quorvel://area")),
              QStringList{QStringLiteral("QUORVEL://page")});
    EXPECT_EQ(handedArguments(words("--verbose")), QStringList());
    const QString huge = QStringLiteral("quorvel://area?ask=") + QString(1024 * 1024, u'a');
    const QStringList handed = handedArguments({huge});
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().size(), maxLinkLength + 1);
    EXPECT_TRUE(huge.startsWith(handed.first()));

    EXPECT_EQ(quotedForTerminal(QString(100, u'x')), QString(60, u'x') + u'…');
}

} // namespace
} // namespace quorvel
