#include "capture/text/text_recognition.h"
#include "capture/png_encoding.h"
#include "support/sim_desktop_test.h"
#include "text_pictures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::monospacedLine;

class TextRecognitionTest : public test::SimDesktopTest {
protected:
    TextReading read(const QByteArray& bytes)
    {
        QFuture<TextReading> future = recognizeText(desktop.textRecognizer(), bytes);
        future.waitForFinished();
        return future.result();
    }

    static QByteArray blankPng(QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        return encodePNG(picture).value();
    }
};

TEST_F(TextRecognitionTest, laysOutTheRecognisedLines)
{
    const QSize size(400, 200);
    // Read bottom line first, with a scrap of low confidence that is dropped.
    RecognizedLine scrap = monospacedLine(QStringLiteral("ii"), {300, 100}, 8, 14, size);
    scrap.confidence = 0.2f;
    desktop.textReader().setLines(size,
                                  {monospacedLine(QStringLiteral("second line"), {10, 60}, 8, 14, size),
                                   monospacedLine(QStringLiteral("first"), {10, 20}, 8, 14, size),
                                   monospacedLine(QStringLiteral("cell"), {250, 20}, 8, 14, size), scrap});

    EXPECT_EQ(std::get<QString>(read(blankPng(size))), QStringLiteral("first\tcell\nsecond line"));
    EXPECT_EQ(desktop.textReader().lastPicture().size(), size);
    EXPECT_EQ(desktop.textReader().lastOptions()->languageCorrection, true);
}

TEST_F(TextRecognitionTest, givesEmptyTextForAPictureWithoutWords)
{
    EXPECT_EQ(std::get<QString>(read(blankPng(QSize(64, 32)))), QString());
}

TEST_F(TextRecognitionTest, reportsBytesThatAreNoPictureAndRecognitionFailures)
{
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("plain text, no picture"), blankPng(QSize(8, 8)).left(30)}) {
        const auto failure = std::get<TextReadingFailure>(read(bytes));
        EXPECT_EQ(failure.reason, TextReadingFailure::Reason::encodingFailed);
        EXPECT_EQ(failure.message, QStringLiteral("The capture could not be saved as an image."));
    }
    EXPECT_EQ(desktop.textReader().recognitionCount(), 0);

    desktop.textReader().setFailure(QStringLiteral("The recogniser is out of memory."));
    const auto failure = std::get<TextReadingFailure>(read(blankPng(QSize(20, 20))));
    EXPECT_EQ(failure.reason, TextReadingFailure::Reason::recognitionFailed);
    EXPECT_EQ(failure.message, QStringLiteral("The recogniser is out of memory."));
}

TEST_F(TextRecognitionTest, warmsUpOnceInTheBackground)
{
    warmUpTextRecognition(desktop.textRecognizer()).waitForFinished();
    EXPECT_EQ(desktop.textReader().warmUpCount(), 1);
}

} // namespace
} // namespace quorvel
