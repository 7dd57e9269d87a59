// Text recognition and covering with the real engine, on pictures drawn here with real
// fonts at the sizes screens show them.

#include "capture/png_encoding.h"
#include "capture/text/area_read_ahead.h"
#include "capture/text/covering.h"
#include "capture/text/line_readings.h"
#include "capture/text/redactor.h"
#include "capture/text/strip_reading.h"
#include "capture/text/text_recognition.h"
#include "platform/linux/tesseract_text_recognizer.h"
#include "platform/sim/virtual_scheduler.h"
#include "support/terminal_text.h"
#include "text_pictures.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QThread>

#include <atomic>
#include <numeric>

namespace quorvel {
namespace {

// Edit distance from what was read to what was drawn, per drawn character.
double characterErrorRate(const QString& read, const QString& drawn)
{
    QList<qsizetype> previous(read.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (qsizetype i = 1; i <= drawn.size(); ++i) {
        QList<qsizetype> current(read.size() + 1);
        current[0] = i;
        for (qsizetype j = 1; j <= read.size(); ++j) {
            const qsizetype substitution = previous[j - 1] + (drawn.at(i - 1) == read.at(j - 1) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        previous = current;
    }
    return double(previous.last()) / double(std::max<qsizetype>(drawn.size(), 1));
}

// A picture of text as a 1x screen shows it, drawn line by line; remembers where the ink of
// chosen words went.
class TextPicture {
public:
    TextPicture(QSize size, QColor paper, QColor ink, const QString& family, int pixelSize)
        : picture(size, QImage::Format_RGB32)
        , inkColour(ink)
    {
        picture.fill(paper);
        font.setFamily(family);
        font.setPixelSize(pixelSize);
        font.setHintingPreference(QFont::PreferFullHinting);
    }

    // Draws `text` with its baseline at `baseline`; returns the ink box of `marked` within it.
    QRectF write(const QString& text, QPoint baseline, const QString& marked = {})
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(inkColour);
        painter.drawText(baseline, text);
        if (marked.isEmpty())
            return {};
        const QFontMetricsF metrics(font);
        const qreal before = metrics.horizontalAdvance(text.left(text.indexOf(marked)));
        return metrics.tightBoundingRect(marked).translated(baseline.x() + before, baseline.y());
    }

    int lineHeight() const { return QFontMetrics(font).lineSpacing() + 4; }
    QByteArray png() const { return encodePNG(picture).value(); }

    QImage picture;

private:
    QFont font;
    QColor inkColour;
};

class TesseractRecognitionTest : public testing::Test {
protected:
    // The pictures come from a 1x screen, which is what the test desktop has.
    TesseractTextRecognizer recognizer{1.0};

    QString readText(const TextPicture& picture)
    {
        QFuture<TextReading> reading = recognizeText(recognizer, picture.png());
        reading.waitForFinished();
        const TextReading result = reading.result();
        if (const auto* failure = std::get_if<TextReadingFailure>(&result)) {
            ADD_FAILURE() << failure->message.toStdString();
            return {};
        }
        return std::get<QString>(result);
    }

    // As an area the user chose is read: line by line, through `readings`.
    QString readAreaLines(const TextPicture& picture, LineReadings& readings)
    {
        const TextReading result = readAreaText(recognizer, picture.png(), readings);
        if (const auto* failure = std::get_if<TextReadingFailure>(&result)) {
            ADD_FAILURE() << failure->message.toStdString();
            return {};
        }
        return std::get<QString>(result);
    }
    QString readAreaLines(const TextPicture& picture)
    {
        LineReadings nothingRead;
        return readAreaLines(picture, nothingRead);
    }

    void expectCloseTo(const QString& read, const QString& drawn, double mostErrors)
    {
        const double rate = characterErrorRate(read, drawn);
        RecordProperty("characterErrorRate", QString::number(rate, 'f', 4).toStdString());
        EXPECT_LE(rate, mostErrors) << "read:\n" << read.toStdString() << "\ndrawn:\n" << drawn.toStdString();
    }
};

const QStringList paragraph = {
    QStringLiteral("Text recognition turns a picture of an area into plain text that can be"),
    QStringLiteral("pasted anywhere. The recognised lines are laid out again, so that a table"),
    QStringLiteral("keeps its rows and two blocks side by side are given one after the other."),
    QString::fromUtf8("Zażółć gęślą jaźń: Polish letters are read as well as English ones."),
    QStringLiteral("Numbers such as 1234, 56.78 and 2026-12-16 stay exactly as they were."),
};

// The paragraph written line under line, dark on white.
TextPicture paragraphPicture(QSize size)
{
    TextPicture picture(size, Qt::white, QColor(34, 34, 34), QStringLiteral("DejaVu Sans"), 13);
    int baseline = 40;
    for (const QString& line : paragraph) {
        picture.write(line, {24, baseline});
        baseline += picture.lineHeight();
    }
    return picture;
}

TEST_F(TesseractRecognitionTest, readsAParagraphInReadingOrder)
{
    const TextPicture picture = paragraphPicture(QSize(1200, 400));
    expectCloseTo(readText(picture), paragraph.join(QLatin1Char('\n')), 0.02);
    expectCloseTo(readAreaLines(picture), paragraph.join(QLatin1Char('\n')), 0.02);
}

TEST_F(TesseractRecognitionTest, anAreaReadsTheSameWhateverWasReadOfItWhileItWasDragged)
{
    const TextPicture picture = paragraphPicture(QSize(700, 400));
    const QString cold = readAreaLines(picture);
    // Dragged down to the middle of the third line, then across to the middle of the lines,
    // the lines seen as far right as the picture goes; then let go over the whole picture.
    LineReadings readings;
    const AheadReading area = areaTextReading();
    const QImage& whole = picture.picture;
    readLinesAhead(recognizer, whole.copy(0, 0, 700, 40 + 2 * picture.lineHeight()), 700, area.options, area.limits,
                   readings, [](Qt::Edges) { return true; });
    readLinesAhead(recognizer, whole, 350, area.options, area.limits, readings, [](Qt::Edges) { return true; });
    EXPECT_EQ(readAreaLines(picture, readings), cold);
}

// Counts the rows of the pictures it hands on to the real recogniser: what a reading read.
class RowCountingRecognizer final : public TextRecognizer {
public:
    explicit RowCountingRecognizer(TextRecognizer& recognizer)
        : recognizer(recognizer)
    {
    }
    TextRecognitionResult recognize(const QImage& image, const TextRecognitionOptions& options) override
    {
        rows += image.height();
        return recognizer.recognize(image, options);
    }
    void warmUp() override { recognizer.warmUp(); }
    void warmUpReaders(int readers) override { recognizer.warmUpReaders(readers); }

    std::atomic<int> rows = 0;

private:
    TextRecognizer& recognizer;
};

// A terminal's lines, set close in a bitmap font, on the real desktop beside another window
// of text: dragged over from their top left, the lines read on the way are the lines of the
// release, which is left only what the last step of the drag added, and reads what a cold
// read does.
TEST_F(TesseractRecognitionTest, aTerminalParagraphReadWhileDraggedLeavesTheReleaseItsLastLine)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    test::RealDesktop& desktop = *test::RealDesktop::shared();
    test::TerminalText terminals(desktop);
    const std::optional<QRect> lines =
        terminals.show(test::terminalParagraph(), QPoint(40, 60), QStringLiteral("story"));
    ASSERT_TRUE(lines);
    ASSERT_TRUE(terminals.show(test::terminalListing(), QPoint(lines->right() + 80, 40), QStringLiteral("listing")));
    test::X11TestClient x11(desktop.display());
    const QImage screen =
        test::screenPicture(x11, QRect(0, 0, test::RealDesktop::screenWidth, test::RealDesktop::screenHeight));
    const QRect area = lines->adjusted(-4, -3, 8, 3);
    const int lineHeight = (lines->height() + 2) / int(test::terminalParagraph().size());

    RowCountingRecognizer counting(recognizer);
    const AheadReading ahead = areaTextReading();
    // The last steps of a drag in 45 pointer steps, each area's rows seen out to the screen's
    // right edge, as the reading ahead sees them.
    for (const int step : {40, 44}) {
        const QRect reached(area.topLeft(), area.size() * step / 45);
        const QImage rows = screen.copy(reached.x(), reached.y(), screen.width() - reached.x(), reached.height());
        readLinesAhead(counting, rows, reached.width(), ahead.options, ahead.limits, *ahead.readings,
                       [](Qt::Edges) { return true; });
    }
    counting.rows = 0;
    const QByteArray released = encodePNG(screen.copy(area)).value();
    const TextReading afterTheDrag = readAreaText(counting, released, *ahead.readings);
    EXPECT_LE(counting.rows, 2 * lineHeight + 16) << "the release read more than the last line";
    LineReadings nothingRead;
    const TextReading cold = readAreaText(recognizer, released, nothingRead);
    ASSERT_TRUE(std::holds_alternative<QString>(cold));
    ASSERT_TRUE(std::holds_alternative<QString>(afterTheDrag));
    EXPECT_EQ(std::get<QString>(afterTheDrag), std::get<QString>(cold));
    expectCloseTo(std::get<QString>(cold), test::terminalParagraph().join(QLatin1Char('\n')), 0.03);
    // The area takes in the terminal's border and the screen beside it: no line may begin with
    // them read as a letter. The font's "f" and "O" at a line's start are sometimes misread.
    const QStringList read = std::get<QString>(cold).split(QLatin1Char('\n'));
    const QStringList written = test::terminalParagraph();
    ASSERT_EQ(read.size(), written.size());
    int startsOtherwise = 0;
    for (qsizetype at = 0; at < read.size(); ++at)
        startsOtherwise += read.at(at).left(3) == written.at(at).left(3) ? 0 : 1;
    EXPECT_LE(startsOtherwise, 3) << qPrintable(std::get<QString>(cold));
}

TEST_F(TesseractRecognitionTest, givesTwoColumnsOneAfterTheOther)
{
    const QStringList left = {QStringLiteral("The left column starts here"), QStringLiteral("and runs on for a few"),
                              QStringLiteral("lines of ordinary prose.")};
    const QStringList right = {QStringLiteral("The right column is set"), QStringLiteral("half a line lower, so its"),
                               QStringLiteral("lines never line up.")};
    TextPicture picture(QSize(1200, 400), Qt::white, Qt::black, QStringLiteral("DejaVu Serif"), 14);
    for (qsizetype at = 0; at < left.size(); ++at) {
        const int baseline = 60 + int(at) * 2 * picture.lineHeight();
        picture.write(left.at(at), {30, baseline});
        picture.write(right.at(at), {700, baseline + picture.lineHeight()});
    }
    const QString columns = left.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + right.join(QLatin1Char('\n'));
    expectCloseTo(readText(picture), columns, 0.03);
    expectCloseTo(readAreaLines(picture), columns, 0.03);
}

TEST_F(TesseractRecognitionTest, readsACodeBlockOnADarkBackground)
{
    const QStringList code = {
        QStringLiteral("for (int index = 0; index < count; ++index) {"),
        QStringLiteral("total += prices[index] * 2;"),
        QStringLiteral("}"),
        QStringLiteral("return total; // the sum"),
    };
    TextPicture picture(QSize(800, 200), QColor(30, 30, 36), QColor(220, 220, 210), QStringLiteral("DejaVu Sans Mono"),
                        13);
    int baseline = 30;
    for (const QString& line : code) {
        // The engine reads no indentation, so none is drawn.
        picture.write(line, {16, baseline});
        baseline += picture.lineHeight();
    }
    expectCloseTo(readText(picture), code.join(QLatin1Char('\n')), 0.05);
    expectCloseTo(readAreaLines(picture), code.join(QLatin1Char('\n')), 0.05);
}

TEST_F(TesseractRecognitionTest, findsNoTextInABlankPicture)
{
    TextPicture blank(QSize(640, 360), Qt::white, Qt::black, QStringLiteral("DejaVu Sans"), 13);
    EXPECT_EQ(readText(blank), QString());
    EXPECT_EQ(readAreaLines(blank), QString());
}

TEST_F(TesseractRecognitionTest, holdsEnginesOnlyFromAWarmUpUntilTheReadingEnds)
{
    TextPicture picture(QSize(1200, 200), Qt::white, QColor(34, 34, 34), QStringLiteral("DejaVu Sans"), 13);
    int baseline = 40;
    for (const QString& line : paragraph.mid(0, 4)) {
        picture.write(line, {24, baseline});
        baseline += picture.lineHeight();
    }
    EXPECT_EQ(recognizer.idleEngineCount(), 0);
    warmUpTextRecognition(recognizer).waitForFinished();
    EXPECT_EQ(recognizer.idleEngineCount(), 1);
    expectCloseTo(readText(picture), paragraph.mid(0, 4).join(QLatin1Char('\n')), 0.02);
    EXPECT_EQ(recognizer.idleEngineCount(), 0) << "an idle application holds no engine";

    // Before a reading, one engine for every strip read at once.
    prepareTextReading(recognizer).waitForFinished();
    EXPECT_EQ(recognizer.idleEngineCount(), areaReaders());
    expectCloseTo(readText(picture), paragraph.mid(0, 4).join(QLatin1Char('\n')), 0.02);
    EXPECT_EQ(recognizer.idleEngineCount(), 0);

    // Reading an area while it is dragged, then at the release, keeps them between readings.
    {
        const KeptEngines kept(recognizer);
        prepareTextReading(recognizer).waitForFinished();
        expectCloseTo(readText(picture), paragraph.mid(0, 4).join(QLatin1Char('\n')), 0.02);
        EXPECT_EQ(recognizer.idleEngineCount(), areaReaders());
    }
    EXPECT_EQ(recognizer.idleEngineCount(), 0);

    // A release that comes before the engines have loaded waits for them: loading more
    // beside them would only slow every load down.
    const int loadsBefore = recognizer.loadCount();
    QFuture<void> preparing = prepareTextReading(recognizer);
    while (recognizer.loadCount() - loadsBefore < areaReaders())
        QThread::yieldCurrentThread();
    expectCloseTo(readText(picture), paragraph.mid(0, 4).join(QLatin1Char('\n')), 0.02);
    preparing.waitForFinished();
    EXPECT_EQ(recognizer.loadCount() - loadsBefore, areaReaders());
}

TEST_F(TesseractRecognitionTest, coversThePrivateDetailsAndNothingElse)
{
    struct Line {
        QString label;
        QString detail; // empty: nothing private
    };
    // Details are read with the English model alone, also among Polish words.
    const QList<Line> lines = {
        {QStringLiteral("Write to me at"), QStringLiteral("jan.kowalski@example.com")},
        {QStringLiteral("Numer karty płatniczej Łucji"), QStringLiteral("4111 1111 1111 1111")},
        {QStringLiteral("Account"), QStringLiteral("PL61 1090 1014 0000 0712 1981 2874")},
        {QStringLiteral("export"), QStringLiteral("OPENAI_API_KEY=sk-proj-7fG3kLm9QxR2vT8wZ1bN4cY6")},
        {QStringLiteral("Nothing private in this line, only words."), {}},
    };
    TextPicture picture(QSize(1200, 400), Qt::white, QColor(20, 20, 20), QStringLiteral("DejaVu Sans"), 14);
    QList<QRectF> detailInk;
    QList<QRectF> labelInk;
    int baseline = 50;
    for (const Line& line : lines) {
        const QString text = line.detail.isEmpty() ? line.label : line.label + QLatin1Char(' ') + line.detail;
        labelInk.append(picture.write(text, {40, baseline}, line.label));
        if (!line.detail.isEmpty())
            detailInk.append(picture.write(text, {40, baseline}, line.detail));
        baseline += 2 * picture.lineHeight();
    }

    sim::VirtualScheduler scheduler;
    Redactor redactor(recognizer, scheduler, [] { return true; });
    LineReadings nothingRead;
    const PngCovering covering = redactor.hide(picture.png(), nothingRead);
    ASSERT_TRUE(std::holds_alternative<CoveredPng>(covering));
    const CoveredPng& covered = std::get<CoveredPng>(covering);
    EXPECT_EQ(covered.covers, 4);
    const QImage after = QImage::fromData(covered.png).convertToFormat(QImage::Format_RGB32);

    // Exactly the grown boxes of the details the engine found are painted, nothing else.
    const auto read =
        std::get<QList<RecognizedLine>>(recognizer.recognize(picture.picture, {.languageCorrection = false}));
    QList<QRectF> coverBoxes;
    for (const QRectF& box : privateDetailBoxes(read)) {
        const QSizeF size = picture.picture.size();
        coverBoxes.append(QRectF(box.x() * size.width(), (1 - box.y() - box.height()) * size.height(),
                                 box.width() * size.width(), box.height() * size.height()));
    }
    test::expectCoveredExactly(picture.picture, after, coverBoxes, coverMargin(after.height()));

    // Every inked pixel of each detail is under a cover; the labels beside them are untouched.
    const QRgb paper = picture.picture.pixel(0, 0);
    const auto inkCovered = [&](const QRectF& ink) {
        const QRect pixels = ink.toAlignedRect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if (picture.picture.pixel(x, y) != paper && after.pixel(x, y) != test::coverColour)
                    return false;
            }
        }
        return true;
    };
    for (const QRectF& ink : detailInk)
        EXPECT_TRUE(inkCovered(ink)) << "ink at " << ink.x() << "," << ink.y();
    for (const QRectF& ink : labelInk)
        EXPECT_EQ(after.copy(ink.toAlignedRect()), picture.picture.copy(ink.toAlignedRect()))
            << ink.x() << "," << ink.y();
}

} // namespace
} // namespace quorvel
