#include "capture/text/redactor.h"
#include "capture/png_encoding.h"
#include "capture/text/covering.h"
#include "capture/text/remembered_lines.h"
#include "support/sim_desktop_test.h"
#include "text_pictures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::expectCoveredExactly;
using test::monospacedLine;
using test::patternedPicture;

QByteArray png(const QImage& picture)
{
    return encodePNG(picture).value();
}

class RedactorTest : public test::SimDesktopTest {
protected:
    bool settingOn = true;
    Redactor redactor{desktop.textRecognizer(), desktop.scheduler(), [this] { return settingOn; }};

    Redaction redact(const Payload& payload)
    {
        QFuture<Redaction> future = redactor.redact(payload);
        future.waitForFinished();
        return future.result();
    }

    static Payload picturePayload(const QImage& picture)
    {
        return Payload(Payload::Image{png(picture), QSizeF(picture.size()), QStringLiteral("Screenshot 1")});
    }
};

TEST_F(RedactorTest, coversEachPrivateDetailOverItsGrownBox)
{
    // r = max(0.004 × height, 2): 2 px for a picture 300 high, 4 px for one 1000 high.
    for (const auto& [height, margin] : {std::pair{300, 2.0}, std::pair{1000, 4.0}}) {
        SCOPED_TRACE(height);
        const QSize size(400, height);
        const QImage picture = patternedPicture(size);
        // Near the top, so that the picture 1000 high, read in strips, has them in its first.
        const QSize strip(400, std::min(height, Redactor::strips.longestBand));
        desktop.textReader().setLines(
            strip,
            {monospacedLine(QStringLiteral("mail jan@example.com now"), {20, 4}, 8, 14, strip),
             monospacedLine(QStringLiteral("nothing to hide here"), {20, 22}, 8, 14, strip),
             monospacedLine(QStringLiteral("card 4111 1111 1111 1111"), {20, 40}, 8, 14, strip)});

        const Redaction redaction = redact(picturePayload(picture));

        ASSERT_EQ(redaction.outcome, Redaction::Outcome::covered);
        EXPECT_EQ(redaction.covers, 2);
        const auto& image = std::get<Payload::Image>(redaction.payload.value());
        EXPECT_EQ(image.pixelSize, QSizeF(size));
        EXPECT_EQ(image.name, QStringLiteral("Screenshot 1"));
        expectCoveredExactly(picture, QImage::fromData(image.png),
                             {QRectF(20 + 5 * 8, 4, 15 * 8, 14), QRectF(20 + 5 * 8, 40, 19 * 8, 14)}, margin);
        const auto last = redactor.lastCovered();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->png, image.png);
        EXPECT_EQ(last->covers, 2);
    }
    EXPECT_EQ(desktop.textReader().lastOptions()->languageCorrection, false);
}

TEST_F(RedactorTest, coversTheWholeLineWhenADetailHasNoBoxOfItsOwn)
{
    const QSize size(300, 200);
    const QImage picture = patternedPicture(size);
    RecognizedLine line = monospacedLine(QStringLiteral("key sk-abcdefghijklmnop123"), {10, 50}, 8, 14, size);
    line.characterBoxes.clear();
    desktop.textReader().setLines(size, {line});

    const Redaction redaction = redact(picturePayload(picture));

    ASSERT_EQ(redaction.outcome, Redaction::Outcome::covered);
    expectCoveredExactly(picture, QImage::fromData(std::get<Payload::Image>(redaction.payload.value()).png),
                         {QRectF(10, 50, 26 * 8, 14)}, 2.0);
}

TEST_F(RedactorTest, overlappingCoversMergeIntoOneOpaqueArea)
{
    const QSize size(300, 200);
    const QImage picture = patternedPicture(size);
    // Two lines a pixel apart: their grown boxes overlap, and the overlap is as covered as the rest.
    desktop.textReader().setLines(size,
                                  {monospacedLine(QStringLiteral("a@b.co"), {10, 50}, 8, 14, size),
                                   monospacedLine(QStringLiteral("c@d.co"), {10, 65}, 8, 14, size)});

    const Redaction redaction = redact(picturePayload(picture));

    ASSERT_EQ(redaction.covers, 2);
    expectCoveredExactly(picture, QImage::fromData(std::get<Payload::Image>(redaction.payload.value()).png),
                         {QRectF(10, 50, 48, 29)}, 2.0);
}

TEST_F(RedactorTest, coversPicturesOfEveryFormat)
{
    const QSize size(200, 100);
    desktop.textReader().setLinesOfAnyPicture({monospacedLine(QStringLiteral("a@b.co"), {10, 20}, 8, 14, size)});
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_ARGB32,
                                        QImage::Format_RGBA64, QImage::Format_Mono}) {
        SCOPED_TRACE(format);
        const QImage picture = patternedPicture(size, format);
        const Redaction redaction = redact(picturePayload(picture));
        ASSERT_EQ(redaction.outcome, Redaction::Outcome::covered);
        const QImage covered = QImage::fromData(std::get<Payload::Image>(redaction.payload.value()).png);
        expectCoveredExactly(QImage::fromData(png(picture)).convertToFormat(QImage::Format_ARGB32),
                             covered.convertToFormat(QImage::Format_ARGB32), {QRectF(10, 20, 48, 14)}, 2.0);
    }
}

TEST_F(RedactorTest, leavesPayloadsAloneWhenThereIsNothingToCover)
{
    const QSize size(200, 100);
    const Payload picture = picturePayload(patternedPicture(size));
    desktop.textReader().setLines(size, {monospacedLine(QStringLiteral("just words"), {10, 20}, 8, 14, size)});

    const Redaction nothingPrivate = redact(picture);
    EXPECT_EQ(nothingPrivate.outcome, Redaction::Outcome::unchanged);
    EXPECT_EQ(std::get<Payload::Image>(nothingPrivate.payload.value()).png,
              std::get<Payload::Image>(picture.value()).png);
    EXPECT_EQ(desktop.textReader().recognitionCount(), 1);

    const Redaction text = redact(Payload(Payload::Text{QStringLiteral("a@b.co")}));
    EXPECT_EQ(text.outcome, Redaction::Outcome::unchanged);
    EXPECT_EQ(std::get<Payload::Text>(text.payload.value()).text, QStringLiteral("a@b.co"));

    settingOn = false;
    desktop.textReader().setLines(size, {monospacedLine(QStringLiteral("a@b.co"), {10, 20}, 8, 14, size)});
    EXPECT_EQ(redact(picture).outcome, Redaction::Outcome::unchanged);

    EXPECT_EQ(desktop.textReader().recognitionCount(), 1);
    EXPECT_FALSE(redactor.lastCovered());
}

TEST_F(RedactorTest, reportsAPictureThatCouldNotBeCheckedInsteadOfPassingItOn)
{
    const QSize size(200, 100);
    const Payload picture = picturePayload(patternedPicture(size));
    desktop.textReader().setLines(size, {monospacedLine(QStringLiteral("a@b.co"), {10, 20}, 8, 14, size)});
    ASSERT_EQ(redact(picture).outcome, Redaction::Outcome::covered);
    const auto coveredBefore = redactor.lastCovered();

    struct Case {
        const char* name;
        Payload payload;
        std::optional<QString> recognitionFailure;
        TextReadingFailure::Reason reason;
        QString message;
    };
    const QList<Case> cases = {
        {"bytes that are no picture", Payload(Payload::Image{"not a picture", QSizeF(10, 10), std::nullopt}),
         std::nullopt, TextReadingFailure::Reason::encodingFailed,
         QStringLiteral("The capture could not be saved as an image.")},
        {"a failing recogniser on a picture not read before", picturePayload(patternedPicture(QSize(200, 101))),
         QStringLiteral("The engine broke."), TextReadingFailure::Reason::recognitionFailed,
         QStringLiteral("The engine broke.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.textReader().setFailure(c.recognitionFailure);
        const Redaction redaction = redact(c.payload);
        EXPECT_EQ(redaction.outcome, Redaction::Outcome::couldNotCheck);
        ASSERT_TRUE(redaction.failure);
        EXPECT_EQ(redaction.failure->reason, c.reason);
        EXPECT_EQ(redaction.failure->message, c.message);
        EXPECT_EQ(std::get<Payload::Image>(redaction.payload.value()).png,
                  std::get<Payload::Image>(c.payload.value()).png);
    }
    EXPECT_EQ(redactor.lastCovered()->png, coveredBefore->png);
}

// White with a bar of ink per line, 20 rows apart: read line by line, one line per bar.
QImage barsPicture(QSize size, int lines)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int line = 0; line < lines; ++line) {
        for (int y = 10 + 20 * line; y < 24 + 20 * line; ++y) {
            for (int x = 10; x < size.width() / 2; ++x)
                picture.setPixel(x, y, qRgb(x % 50, y % 7, line));
        }
    }
    return picture;
}

TEST_F(RedactorTest, anUnchangedScreenIsNotReadAgainUntilItsReadingsRest)
{
    const QSize size(400, 200);
    const QImage screen = barsPicture(size, 6);
    QImage changed = screen;
    changed.setPixel(20, 52, qRgb(255, 0, 0)); // in the third line
    auto& reader = desktop.textReader();
    const auto readsOf = [&](const QImage& picture) {
        const int before = reader.recognitionCount();
        EXPECT_NE(redact(picturePayload(picture)).outcome, Redaction::Outcome::couldNotCheck);
        return reader.recognitionCount() - before;
    };

    EXPECT_EQ(readsOf(screen), 6);
    EXPECT_EQ(readsOf(screen), 0) << "every line remembered";
    EXPECT_EQ(readsOf(changed), 1) << "only the changed line is read";
    advance(RememberedLines::rest - std::chrono::seconds(1));
    EXPECT_EQ(readsOf(screen), 0) << "used again before the rest ran out";
    advance(RememberedLines::rest - std::chrono::seconds(1));
    EXPECT_EQ(readsOf(screen), 0) << "the rest counts from the last use";
    advance(RememberedLines::rest);
    EXPECT_EQ(readsOf(screen), 6) << "forgotten after resting";
}

TEST_F(RedactorTest, aFailedReadingIsNotRememberedAndFailsTheWholeCovering)
{
    const QSize size(400, 200);
    const Payload screen = picturePayload(barsPicture(size, 6));
    auto& reader = desktop.textReader();
    reader.setFailure(QStringLiteral("The engine broke."));
    const Redaction failed = redact(screen);
    EXPECT_EQ(failed.outcome, Redaction::Outcome::couldNotCheck);
    EXPECT_EQ(std::get<Payload::Image>(failed.payload.value()).png, std::get<Payload::Image>(screen.value()).png);

    reader.setFailure(std::nullopt);
    const int before = reader.recognitionCount();
    EXPECT_EQ(redact(screen).outcome, Redaction::Outcome::unchanged);
    EXPECT_EQ(reader.recognitionCount() - before, 6) << "no line taken as read from the failed covering";
}

TEST_F(RedactorTest, coversAStitchedPageStripByStrip)
{
    // A picture without gaps between its lines is read in overlapping strips. The simulated
    // recogniser reads the same lines in both full-height strips: one near the top of a
    // strip, and one so near the top that in the second strip it lies in the rows the first
    // strip already reported, where it is left out.
    const QSize page(300, 1200);
    const QList<PictureBand> bands = pictureBands(page, Redactor::strips.longestBand, Redactor::strips.overlap);
    ASSERT_EQ(bands.size(), 3);
    ASSERT_EQ(bands[0].rect.size(), bands[1].rect.size());
    ASSERT_LT(bands[1].rect.top() + 40 + 7, bands[1].ownTop);
    const QSize strip = bands[0].rect.size();
    desktop.textReader().setLines(strip,
                                  {monospacedLine(QStringLiteral("a@b.co"), {10, 200}, 8, 14, strip),
                                   monospacedLine(QStringLiteral("e@f.co"), {10, 40}, 8, 14, strip)});
    const QSize last = bands[2].rect.size();
    desktop.textReader().setLines(last,
                                  {monospacedLine(QStringLiteral("c@d.co"), {10, last.height() - 30}, 8, 14, last)});
    const QImage picture = patternedPicture(page);

    QFuture<PictureCovering> future = redactor.coverPage(picture);
    future.waitForFinished();

    const PictureCovering result = future.result();
    const auto& covered = std::get<CoveredPicture>(result);
    EXPECT_EQ(covered.covers, 4);
    EXPECT_EQ(future.progressMaximum(), 3);
    EXPECT_EQ(future.progressValue(), 3);
    expectCoveredExactly(picture, covered.picture,
                         {QRectF(10, 40, 48, 14), QRectF(10, 200, 48, 14),
                          QRectF(10, bands[1].rect.top() + 200, 48, 14), QRectF(10, page.height() - 30, 48, 14)},
                         coverMargin(page.height()));
}

TEST(PictureBandsTest, stripsOverlapAndShareOutEveryRowOnce)
{
    for (const int height : {1, 1440, 4096, 4097, 9000, 40000}) {
        SCOPED_TRACE(height);
        const QList<PictureBand> bands = pictureBands(QSize(100, height));
        ASSERT_FALSE(bands.isEmpty());
        EXPECT_EQ(bands.size() == 1, height <= 4096);
        EXPECT_EQ(bands.first().ownTop, 0);
        EXPECT_EQ(bands.last().ownBottom, height);
        EXPECT_EQ(bands.last().rect.bottom(), height - 1);
        for (qsizetype at = 0; at < bands.size(); ++at) {
            const PictureBand& band = bands.at(at);
            EXPECT_LE(band.rect.height(), 4096);
            if (at > 0) {
                EXPECT_EQ(band.ownTop, bands.at(at - 1).ownBottom);
            }
            // A line of up to 128 rows whose middle is in the strip's own rows lies wholly in the strip.
            EXPECT_LE(band.rect.top(), std::max(0, band.ownTop - 64));
            EXPECT_GE(band.rect.bottom() + 1, std::min(height, band.ownBottom + 64));
        }
    }
}

} // namespace
} // namespace quorvel
