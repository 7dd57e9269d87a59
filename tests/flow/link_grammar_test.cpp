#include "flow/link_grammar.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct LinkCase {
    const char* why;
    QString link;
    std::optional<LinkRequest> expected;
};

LinkRequest linkRequest(AppAction action, std::optional<QString> to = {}, std::optional<QString> ask = {},
                        bool voice = false)
{
    return LinkRequest{action, std::move(to), std::move(ask), voice};
}

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::vector<LinkCase> linkCases()
{
    const QString letters300 = repeated(QStringLiteral("a"), 300);
    // "e" with a combining acute accent, and a thumbs-up with a skin tone: one character each.
    const QString accented = QStringLiteral("e\u0301");
    const QString emoji = QStringLiteral("\U0001F44D\U0001F3FD");
    return {
        {"the settings' first sample", QStringLiteral("quorvel://window?to=Claude"),
         linkRequest(AppAction::window, QStringLiteral("Claude"))},
        {"the settings' second sample", QStringLiteral("quorvel://text?ask=Explain%20this%20simply"),
         linkRequest(AppAction::selection, {}, QStringLiteral("Explain this simply"))},
        {"the settings' third sample", QStringLiteral("quorvel://area?to=clipboard"),
         linkRequest(AppAction::screenshot, QStringLiteral("clipboard"))},
        {"scheme and host without regard to case", QStringLiteral("QUORVEL://Area"),
         linkRequest(AppAction::screenshot)},
        {"an unknown action word", QStringLiteral("quorvel://shot"), std::nullopt},
        {"another scheme", QStringLiteral("other://area"), std::nullopt},
        {"no scheme", QStringLiteral("area?to=clipboard"), std::nullopt},
        {"the opaque form has no host", QStringLiteral("quorvel:area"), std::nullopt},
        {"no host at all", QStringLiteral("quorvel:///area"), std::nullopt},
        {"path, port, user and fragment are ignored",
         QStringLiteral("quorvel://me@area:80/extra/more?to=clipboard#ask=hi"),
         linkRequest(AppAction::screenshot, QStringLiteral("clipboard"))},
        {"a plus sign stays a plus sign", QStringLiteral("quorvel://text?ask=a+b"),
         linkRequest(AppAction::selection, {}, QStringLiteral("a+b"))},
        {"an empty question is none", QStringLiteral("quorvel://text?ask="), linkRequest(AppAction::selection)},
        {"encoded blanks are no question", QStringLiteral("quorvel://text?ask=%20%09%0A%E2%80%83"),
         linkRequest(AppAction::selection)},
        {"item names are case-sensitive", QStringLiteral("quorvel://text?Ask=hi&TO=clipboard&Voice=1"),
         linkRequest(AppAction::selection)},
        {"the first item of a name decides", QStringLiteral("quorvel://area?ask&ask=hi"),
         linkRequest(AppAction::screenshot)},
        {"a later item of a name is not read", QStringLiteral("quorvel://area?to=folder&to=clipboard"),
         linkRequest(AppAction::screenshot, QStringLiteral("folder"))},
        {"unknown items are ignored, in any order",
         QStringLiteral("quorvel://read?voice=true&x=1&ask=%20Why%3F%20&to=%20Le%20Chat%20"),
         linkRequest(AppAction::textFromArea, QStringLiteral("Le Chat"), QStringLiteral("Why?"), true)},
        {"a question of exactly 300 stays whole", QStringLiteral("quorvel://area?ask=") + letters300,
         linkRequest(AppAction::screenshot, {}, letters300)},
        {"a question of 301 keeps its first 300", QStringLiteral("quorvel://area?ask=") + letters300 + u'b',
         linkRequest(AppAction::screenshot, {}, letters300)},
        {"the cut counts accented letters as one",
         QStringLiteral("quorvel://area?ask=") + QString::fromLatin1(QUrl::toPercentEncoding(repeated(accented, 301))),
         linkRequest(AppAction::screenshot, {}, repeated(accented, 300))},
        {"the cut counts an emoji with its modifier as one",
         QStringLiteral("quorvel://area?ask=") + QString::fromLatin1(QUrl::toPercentEncoding(repeated(emoji, 302))),
         linkRequest(AppAction::screenshot, {}, repeated(emoji, 300))},
        {"the cut comes after trimming and is not trimmed again",
         QStringLiteral("quorvel://area?ask=%20%20") + repeated(QStringLiteral("a"), 299) + QStringLiteral("%20b"),
         linkRequest(AppAction::screenshot, {}, repeated(QStringLiteral("a"), 299) + u' ')},
        {"voice YES", QStringLiteral("quorvel://area?voice=YES"), linkRequest(AppAction::screenshot, {}, {}, true)},
        {"voice 1 between encoded blanks", QStringLiteral("quorvel://area?voice=%201%0A"),
         linkRequest(AppAction::screenshot, {}, {}, true)},
        {"voice on stays off", QStringLiteral("quorvel://area?voice=on"), linkRequest(AppAction::screenshot)},
        {"voice 0 stays off", QStringLiteral("quorvel://area?voice=0"), linkRequest(AppAction::screenshot)},
        {"an empty voice stays off", QStringLiteral("quorvel://area?voice="), linkRequest(AppAction::screenshot)},
        {"a blank destination is the usual place", QStringLiteral("quorvel://area?to=%20"),
         linkRequest(AppAction::screenshot)},
        {"the destination keeps its letter case", QStringLiteral("quorvel://area?to=Clipboard"),
         linkRequest(AppAction::screenshot, QStringLiteral("Clipboard"))},
        {"repeat keeps its items for the flow to ignore", QStringLiteral("quorvel://repeat?to=folder"),
         linkRequest(AppAction::repeatLast, QStringLiteral("folder"))},
        {"list", QStringLiteral("quorvel://list"), linkRequest(AppAction::palette)},
        {"text-link", QStringLiteral("quorvel://text-link"), linkRequest(AppAction::selectionWithLink)},
        {"copy-area", QStringLiteral("quorvel://copy-area"), linkRequest(AppAction::screenshotToClipboard)},
        {"a broken percent escape makes the query unreadable", QStringLiteral("quorvel://area?to=folder&ask=100%"),
         std::nullopt},
        {"a non-hex escape makes the query unreadable", QStringLiteral("quorvel://area?to=%zzfolder"), std::nullopt},
        {"bytes that are not UTF-8 make the query unreadable", QStringLiteral("quorvel://area?ask=%FF%FE"),
         std::nullopt},
        {"a broken escape in an ignored item still drops the link", QStringLiteral("quorvel://area?x=%G1"),
         std::nullopt},
        {"a link longer than the limit is refused unread",
         QStringLiteral("quorvel://area?x=") + repeated(QStringLiteral("a"), int(maxLinkLength)), std::nullopt},
        {"literal non-ASCII text is read as written", QStringLiteral("quorvel://area?ask=Warum%20nicht%20sp\u00e4ter"),
         linkRequest(AppAction::screenshot, {}, QStringLiteral("Warum nicht sp\u00e4ter"))},
    };
}

TEST(LinkGrammarTest, ParsesEveryFormOfLink)
{
    for (const LinkCase& entry : linkCases()) {
        SCOPED_TRACE(entry.why);
        EXPECT_EQ(parseLink(entry.link), entry.expected) << qPrintable(entry.link.left(200));
    }
}

TEST(LinkGrammarTest, EveryActionWordRoundTrips)
{
    const QStringList words{QStringLiteral("area"),      QStringLiteral("window"),    QStringLiteral("screen"),
                            QStringLiteral("read"),      QStringLiteral("record"),    QStringLiteral("text"),
                            QStringLiteral("text-link"), QStringLiteral("page"),      QStringLiteral("clipboard"),
                            QStringLiteral("file"),      QStringLiteral("dictate"),   QStringLiteral("command"),
                            QStringLiteral("list"),      QStringLiteral("copy-area"), QStringLiteral("long"),
                            QStringLiteral("repeat"),    QStringLiteral("markup")};
    QSet<AppAction> actions;
    for (const QString& word : words) {
        const auto action = actionForLinkWord(word);
        ASSERT_TRUE(action) << qPrintable(word);
        EXPECT_EQ(linkWord(*action), word);
        actions.insert(*action);
    }
    // Each word names its own action.
    EXPECT_EQ(actions.size(), words.size());
}

TEST(LinkGrammarTest, ALinkMadeFromARequestParsesBackToIt)
{
    const std::vector<LinkRequest> requests{
        linkRequest(AppAction::screenshot),
        linkRequest(AppAction::window, QStringLiteral("Claude in Google Chrome")),
        linkRequest(AppAction::selection, QStringLiteral("folder"), QStringLiteral("a+b & c=d? 100% #1"), true),
        linkRequest(AppAction::page, {}, QStringLiteral("Zeile eins\nZeile zwei \u00fc \U0001F44D")),
        linkRequest(AppAction::palette, QStringLiteral("chat.example.org")),
    };
    for (const LinkRequest& request : requests) {
        const QString link = linkFor(request);
        SCOPED_TRACE(qPrintable(link));
        EXPECT_EQ(parseLink(link), request);
    }
}

TEST(LinkGrammarTest, QueryValueTakesTheFirstItemOfItsName)
{
    const std::vector<LinkQueryItem> items{{QStringLiteral("to"), std::nullopt},
                                           {QStringLiteral("to"), QStringLiteral("x")},
                                           {QStringLiteral("ask"), QStringLiteral(" \n ")},
                                           {QStringLiteral("voice"), QStringLiteral(" yes ")}};
    EXPECT_EQ(linkQueryValue(items, u"to"), std::nullopt);
    EXPECT_EQ(linkQueryValue(items, u"ask"), std::nullopt);
    EXPECT_EQ(linkQueryValue(items, u"voice"), QStringLiteral("yes"));
    EXPECT_EQ(linkQueryValue(items, u"Voice"), std::nullopt);
}

} // namespace
} // namespace quorvel
