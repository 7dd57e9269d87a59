#include "capture/clipboard_reader.h"
#include "model/payloads/file_details.h"
#include "platform/sim/sim_pasteboard.h"
#include "platform/sim/sim_video_probe.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

const QString hidden = QStringLiteral("Hidden, it looks private");

Payload handOver(const QUrl& file)
{
    if (file.fileName().endsWith(QLatin1String(".mp4")))
        return Payload::Video{file, false};
    return Payload::File{file};
}

QByteArray picture(const char* format, QSize size = QSize(4, 3))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ClipboardReaderTest : public testing::Test {
protected:
    sim::SimPasteboard pasteboard;
    sim::SimVideoProbe videoProbe;

    void copy(const Pasteboard::Contents& contents) { pasteboard.write(contents); }
    std::optional<Payload> read() { return payloadFromPasteboard(pasteboard, handOver); }
    std::optional<QString> summary() { return clipboardSummary(pasteboard, videoProbe, handOver); }
};

template <typename Case> const Case* as(const std::optional<Payload>& payload)
{
    return payload ? std::get_if<Case>(&payload->value()) : nullptr;
}

TEST_F(ClipboardReaderTest, readsFilesThenAPictureThenText)
{
    const QByteArray png = picture("PNG");
    copy({{Pasteboard::fileListType, "file:///home/ada/a.txt\r\nfile:///home/ada/b%20c.png\r\n"},
          {Pasteboard::pngType, png},
          {Pasteboard::textType, "a.txt"}});
    const auto filesPayload = read();
    const auto* files = as<Payload::Files>(filesPayload);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->urls,
              (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/ada/a.txt")),
                           QUrl::fromLocalFile(QStringLiteral("/home/ada/b c.png"))}));

    copy({{Pasteboard::fileListType, "file:///home/ada/demo.mp4\n"}});
    ASSERT_TRUE(as<Payload::Video>(read())) << "one movie file";
    copy({{Pasteboard::fileListType, "# a comment\nfile:///home/ada/notes.txt\n"}});
    ASSERT_TRUE(as<Payload::File>(read())) << "one other file";

    // Web addresses are no files: the picture is next.
    copy({{Pasteboard::fileListType, "https://example.org/a.png\n"}, {Pasteboard::pngType, png}});
    const auto imagePayload = read();
    const auto* image = as<Payload::Image>(imagePayload);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->png, png);
    EXPECT_EQ(image->pixelSize, QSizeF(4, 3));
    EXPECT_FALSE(image->name);

    copy({{Pasteboard::pngType, "not a picture"}, {Pasteboard::textType, "  hello\n"}});
    const auto textPayload = read();
    const auto* text = as<Payload::Text>(textPayload);
    ASSERT_TRUE(text) << "undecodable picture bytes fall through to the text";
    EXPECT_EQ(text->text, QStringLiteral("hello"));

    copy({{Pasteboard::textType, " \n\t"}});
    EXPECT_FALSE(read());
    copy({});
    EXPECT_FALSE(read());
}

TEST_F(ClipboardReaderTest, aTiffPictureBecomesPng)
{
    const QByteArray tiff = picture("TIFF", QSize(5, 2));
    if (tiff.isEmpty())
        GTEST_SKIP() << "this Qt has no TIFF image plugin";
    copy({{Pasteboard::tiffType, tiff}});
    const auto imagePayload = read();
    const auto* image = as<Payload::Image>(imagePayload);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->png.startsWith("\x89PNG"));
    EXPECT_EQ(image->pixelSize, QSizeF(5, 2));
    EXPECT_EQ(summary(), QStringLiteral("5 \u00d7 2 px"));
}

TEST_F(ClipboardReaderTest, aLoneWebAddressIsALinkAndAnythingElseText)
{
    const struct {
        const char* text;
        bool link;
        const char* title;
    } cases[] = {
        {"https://example.org/page?q=1", true, ""},
        {"HTTP://example.org", true, ""},
        {"ftp://example.org/file", false, ""},
        {"see https://example.org", false, ""},
        {"https://example.org\nmore", false, ""},
        {"https:/just/a/path", false, ""},
        {"mailto:ada@example.org", false, ""},
        {"https://team.slack.com/archives/C024BE91L/p1712345678", true, "Slack message"},
        {"https://team.slack.com/archives/C024BE91L/", true, "Slack channel"},
        {"https://team.slack.com/messages/C024BE91L", true, ""},
    };
    for (const auto& example : cases) {
        const Payload payload = payloadFromText(QString::fromUtf8(example.text));
        const auto* link = std::get_if<Payload::Link>(&payload.value());
        EXPECT_EQ(link != nullptr, example.link) << example.text;
        if (link) {
            EXPECT_EQ(link->url, QString::fromUtf8(example.text));
            EXPECT_EQ(link->title, QString::fromUtf8(example.title)) << example.text;
        }
    }
    copy({{Pasteboard::textType, "  https://example.org/  "}});
    const auto linkPayload = read();
    const auto* link = as<Payload::Link>(linkPayload);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, QStringLiteral("https://example.org/"));
}

TEST_F(ClipboardReaderTest, summarisesTheClipboardAndHidesWhatIsPrivate)
{
    const QByteArray png = picture("PNG", QSize(1280, 720));
    const struct {
        const char* name;
        Pasteboard::Contents contents;
        std::optional<QString> summary;
    } cases[] = {
        {"marked private by a password manager",
         {{Pasteboard::textType, "hunter2"}, {QStringLiteral("org.nspasteboard.ConcealedType"), {}}},
         hidden},
        {"the other password manager's marker",
         {{Pasteboard::pngType, png}, {QStringLiteral("com.agilebits.onepassword"), {}}},
         hidden},
        {"the Linux marker",
         {{Pasteboard::textType, "hunter2"}, {QStringLiteral("x-kde-passwordManagerHint"), "secret"}},
         hidden},
        {"the Linux marker saying otherwise",
         {{Pasteboard::textType, "hunter2"}, {QStringLiteral("x-kde-passwordManagerHint"), "none"}},
         QStringLiteral("hunter2")},
        {"a picture with its byte count",
         {{Pasteboard::pngType, png}, {Pasteboard::textType, "x"}},
         QStringLiteral("1280 \u00d7 720 px, ") + byteCountText(png.size())},
        {"undecodable picture: nothing, not the text",
         {{Pasteboard::pngType, "junk"}, {Pasteboard::textType, "x"}},
         std::nullopt},
        {"a token", {{Pasteboard::textType, "  ghp_0123456789abcdef \n"}}, hidden},
        {"a text, trimmed, not shortened",
         {{Pasteboard::textType, "  Lunch at noon?\n"}},
         QStringLiteral("Lunch at noon?")},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& example : cases) {
        copy(example.contents);
        EXPECT_EQ(summary(), example.summary) << example.name;
    }
}

TEST_F(ClipboardReaderTest, aConcealedClipboardIsToldByItsMarkers)
{
    copy({{Pasteboard::textType, "x"}});
    EXPECT_FALSE(pasteboardIsConcealed(pasteboard));
    copy({{Pasteboard::textType, "x"}, {QStringLiteral("org.nspasteboard.ConcealedType"), {}}});
    EXPECT_TRUE(pasteboardIsConcealed(pasteboard));
    copy({});
    EXPECT_FALSE(pasteboardIsConcealed(pasteboard));
}

} // namespace
} // namespace quorvel
