#include "delivery/pasteboard_items.h"
#include "model/history/handoffs_folder.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QFile>

namespace quorvel::test {
namespace {

AgentTarget target(const QString& bundleID, bool isTerminal)
{
    AgentTarget made;
    made.bundleID = bundleID;
    made.isTerminal = isTerminal;
    return made;
}

const AgentTarget terminal = target(QStringLiteral("com.apple.Terminal"), true);
const AgentTarget chat = target(QStringLiteral("com.openai.chat"), false);
const QByteArray png = QByteArrayLiteral("\x89PNG\r\n\x1a\nnot really");
const QString secretToken = QStringLiteral("ghp_0123456789abcdefghij");

Pasteboard::Contents text(const QString& value)
{
    return {{Pasteboard::textType, value.toUtf8()}};
}

Pasteboard::Contents fileList(const QByteArray& list)
{
    return {{Pasteboard::fileListType, list}};
}

class PasteboardItemsTest : public SimDesktopTest {
protected:
    ConcealedTexts concealed;
    PasteboardWriter writer{desktop.pasteboard(), desktop.scheduler(), concealed};

    std::optional<Pasteboard::Contents> items(const Payload& payload, const std::optional<AgentTarget>& target)
    {
        return pasteboardItems(payload, target, desktop.scheduler().currentDateTime());
    }

    QStringList types() { return desktop.clipboard().types(); }
};

TEST_F(PasteboardItemsTest, writesEachPayloadInTheFormItsTargetTakes)
{
    const QUrl movie = QUrl::fromLocalFile(QStringLiteral("/home/ada/Movies/demo.mp4"));
    const QUrl quoted = QUrl::fromLocalFile(QStringLiteral("/home/ada/it's.png"));
    const QUrl spaced = QUrl::fromLocalFile(QStringLiteral("/home/ada/my notes.txt"));
    const struct {
        const char* name;
        Payload payload;
        std::optional<AgentTarget> target;
        Pasteboard::Contents expected;
    } cases[] = {
        {"picture to an agent", Payload::Image{png, QSizeF(4, 3), std::nullopt}, chat, {{Pasteboard::pngType, png}}},
        {"picture with no target",
         Payload::Image{png, QSizeF(4, 3), std::nullopt},
         std::nullopt,
         {{Pasteboard::pngType, png}}},
        {"video", Payload::Video{movie, true}, chat, fileList("file:///home/ada/Movies/demo.mp4\r\n")},
        {"video to a terminal", Payload::Video{movie, true}, terminal,
         text(QStringLiteral("'/home/ada/Movies/demo.mp4'"))},
        {"file with a quote to a terminal", Payload::File{quoted}, terminal,
         text(QStringLiteral("'/home/ada/it'\\''s.png'"))},
        {"two files", Payload::Files{{quoted, spaced}}, chat,
         fileList("file:///home/ada/it's.png\r\nfile:///home/ada/my%20notes.txt\r\n")},
        {"two files to a terminal", Payload::Files{{quoted, spaced}}, terminal,
         text(QStringLiteral("'/home/ada/it'\\''s.png' '/home/ada/my notes.txt'"))},
        {"text", Payload::Text{QStringLiteral("a\tb\nc")}, chat, text(QStringLiteral("a\tb\nc"))},
        {"text to a terminal", Payload::Text{QStringLiteral(" a\tb\r\nc\u0007 ")}, terminal,
         text(QStringLiteral("a b  c"))},
        {"link", Payload::Link{QStringLiteral("Notes"), QStringLiteral("https://example.org/")}, chat,
         text(QStringLiteral("Notes\nhttps://example.org/"))},
        {"link without a title", Payload::Link{QString(), QStringLiteral("https://example.org/")}, std::nullopt,
         text(QStringLiteral("https://example.org/"))},
        {"link to a terminal", Payload::Link{QStringLiteral("Notes"), QStringLiteral("https://example.org/")}, terminal,
         text(QStringLiteral("https://example.org/"))},
    };
    for (const auto& example : cases)
        EXPECT_EQ(items(example.payload, example.target), example.expected) << example.name;
}

TEST_F(PasteboardItemsTest, aPictureForATerminalIsSavedOnceAndGivenAsItsPath)
{
    const Payload picture = Payload::Image{png, QSizeF(4, 3), QStringLiteral("it's")};
    const auto first = items(picture, terminal);
    const auto second = items(picture, terminal);
    const QString path = QDir(HandoffsFolder::url().toLocalFile()).filePath(QStringLiteral("it's.png"));
    EXPECT_EQ(first,
              text(QStringLiteral("'") + QString(path).replace(QStringLiteral("'"), QStringLiteral("'\\''")) +
                   QStringLiteral("'")));
    EXPECT_EQ(second, first) << "the identical file is reused";
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), png);
}

TEST_F(PasteboardItemsTest, marksSecretsPrivateWithLinuxMarkersOnly)
{
    const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    concealed.add(QStringLiteral("hunter2"));
    const struct {
        const char* name;
        Payload payload;
        bool secret;
    } cases[] = {
        {"plain text", Payload::Text{QStringLiteral("Lunch?")}, false},
        {"a token", Payload::Text{QStringLiteral("key: \n") + secretToken}, true},
        {"a text from a private clipboard", Payload::Text{QStringLiteral("hunter2")}, true},
        {"a picture", Payload::Image{png, QSizeF(4, 3), std::nullopt}, false},
        {"an address with a password", Payload::Link{QString(), QStringLiteral("https://ada:s3cret@example.org/")},
         true},
        {"a title that is a token", Payload::Link{secretToken, QStringLiteral("https://example.org/")}, true},
        {"an ordinary link", Payload::Link{QStringLiteral("Notes"), QStringLiteral("https://ada@example.org/")}, false},
    };
    for (const auto& example : cases) {
        ASSERT_TRUE(writer.writePasteboard(example.payload, chat)) << example.name;
        for (const QString& type : types())
            EXPECT_FALSE(type.startsWith(QLatin1String("org.nspasteboard."))) << example.name;
        EXPECT_EQ(desktop.clipboard().data(hint), example.secret ? std::optional(QByteArray("secret")) : std::nullopt)
            << example.name;
    }
}

TEST_F(PasteboardItemsTest, aSecretLeavesTheClipboardAfterAMinuteUnlessSomethingElseWasCopied)
{
    ASSERT_TRUE(writer.writePasteboard(Payload::Text{secretToken}, std::nullopt));
    advance(59999ms);
    EXPECT_EQ(desktop.clipboard().string(), secretToken);
    advance(1ms);
    EXPECT_TRUE(types().isEmpty());

    ASSERT_TRUE(writer.writePasteboard(Payload::Text{secretToken}, std::nullopt));
    advance(30s);
    desktop.clipboard().write(text(QStringLiteral("copied meanwhile")));
    advance(30s);
    EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("copied meanwhile"));

    ASSERT_TRUE(writer.writePasteboard(Payload::Text{QStringLiteral("harmless")}, std::nullopt));
    advance(61s);
    EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("harmless")) << "only secrets are taken off";
}

TEST_F(PasteboardItemsTest, aRefusedWriteLeavesNoMarkers)
{
    desktop.clipboard().write(text(QStringLiteral("before")));
    desktop.clipboard().setRefusesWrites(true);
    EXPECT_FALSE(writer.writePasteboard(Payload::Text{secretToken}, chat));
    EXPECT_EQ(types(), QStringList{Pasteboard::textType});
    advance(61s);
    EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("before"));
}

} // namespace
} // namespace quorvel::test
