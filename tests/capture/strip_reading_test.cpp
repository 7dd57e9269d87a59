#include "capture/text/strip_reading.h"
#include "capture/text/covering.h"
#include "capture/text/line_readings.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QThread>
#include <QtConcurrent/qtconcurrentrun.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorvel {
namespace {

// A white picture with a bar of ink for each line, each line in its own grey, so that a
// reader can tell the lines apart wherever a strip starts; the bars have gaps every few
// columns, as letters do.
struct InkLine {
    int top;
    int height;
    int grey;
};

QImage inkLines(QSize size, const QList<InkLine>& lines)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (const InkLine& line : lines) {
        const QRect bar(10 + line.grey % 7, line.top, size.width() / 2, line.height);
        painter.fillRect(bar, QColor(line.grey, 0, 0));
        for (int x = bar.left() + 3; x < bar.right(); x += 5)
            painter.fillRect(QRect(x, bar.top(), 1, bar.height()), Qt::white);
    }
    return picture;
}

// Evenly spaced lines: `height` rows of ink, then `gap` white rows.
QList<InkLine> evenLines(int count, int firstTop, int height, int gap)
{
    QList<InkLine> lines;
    for (int at = 0; at < count; ++at)
        lines.append({firstTop + at * (height + gap), height, 10 + at});
    return lines;
}

// Reads every run of rows with ink as one line, named after its grey; fails a picture that
// holds the grey it is told to fail on. Any thread.
class InkReader final : public TextRecognizer {
public:
    std::optional<int> failingGrey;
    std::atomic<int> reads = 0;

    TextRecognitionResult recognize(const QImage& image, const TextRecognitionOptions&) override
    {
        ++reads;
        QList<RecognizedLine> lines;
        const QImage picture = image.convertToFormat(QImage::Format_RGB32);
        int runTop = -1;
        for (int y = 0; y <= picture.height(); ++y) {
            const bool ink = y < picture.height() && !isPlain(picture, QRect(0, y, picture.width(), 1));
            if (ink && runTop < 0)
                runTop = y;
            if (ink || runTop < 0)
                continue;
            int grey = 0;
            int left = picture.width();
            int right = 0;
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, runTop) != qRgb(255, 255, 255)) {
                    grey = qRed(picture.pixel(x, runTop));
                    left = std::min(left, x);
                    right = x + 1;
                }
            }
            if (failingGrey == grey)
                return TextRecognitionError{QStringLiteral("The strip could not be read.")};
            const double width = picture.width();
            const double height = picture.height();
            RecognizedLine line;
            line.text = QString::number(grey);
            line.confidence = 1;
            line.box = QRectF(left / width, 1.0 - y / height, (right - left) / width, (y - runTop) / height);
            lines.append(line);
            runTop = -1;
        }
        return lines;
    }
    void warmUp() override { }
    void warmUpReaders(int) override { }
};

// Line texts with their boxes in whole pixels of a picture of `size`, top-left origin.
QMap<QString, QRect> linesInPixels(const TextRecognitionResult& read, QSize size)
{
    QMap<QString, QRect> lines;
    for (const RecognizedLine& line : std::get<QList<RecognizedLine>>(read)) {
        const QRectF box(line.box.x() * size.width(), (1.0 - line.box.bottom()) * size.height(),
                         line.box.width() * size.width(), line.box.height() * size.height());
        EXPECT_FALSE(lines.contains(line.text)) << "line " << line.text.toStdString() << " read twice";
        lines.insert(line.text, box.toRect());
    }
    return lines;
}

TEST(LineGapsTest, cutsBetweenLinesAndNeverInsideOne)
{
    struct Case {
        const char* name;
        QImage picture;
        QList<int> middles;
    };
    QImage patterned(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            patterned.setPixel(x, y, qRgb(x, y, 0));
    // Two lines set close in a window that fills the picture: its border on the left, its
    // border and the screen beyond it on the right.
    QImage framed = inkLines({200, 100}, {{10, 11, 40}, {22, 11, 50}});
    QPainter(&framed).fillRect(QRect(0, 0, 1, 100), Qt::darkGray);
    QPainter(&framed).fillRect(QRect(196, 0, 4, 100), Qt::black);
    // The same lines with a stroke in the row between them, near the left edge.
    QImage strokeNearTheEdge = inkLines({200, 100}, {{10, 11, 40}, {22, 11, 50}});
    strokeNearTheEdge.setPixel(3, 21, qRgb(0, 0, 0));
    const QList<Case> cases = {
        {"gaps of 4 and 6 rows", inkLines({200, 100}, {{10, 12, 40}, {26, 12, 50}, {44, 12, 60}}), {24, 41}},
        {"lines set close, as in a terminal, part at one row",
         inkLines({200, 100}, {{10, 11, 40}, {22, 11, 50}, {35, 11, 60}}),
         {21, 34}},
        {"a dot stays with the letter under it, not the line above",
         inkLines({200, 100}, {{10, 11, 40}, {23, 2, 50}, {26, 9, 60}}),
         {22}},
        {"a rule stays with the line it underlines", inkLines({200, 100}, {{10, 11, 40}, {22, 1, 50}}), {}},
        {"a gap of 4 rows parts even a dot", inkLines({200, 100}, {{10, 2, 40}, {16, 12, 50}}), {14}},
        {"a window's edges hide no gap", framed, {21}},
        {"ink near the edge is ink", strokeNearTheEdge, {}},
        {"the margins are no gaps", inkLines({200, 100}, {{40, 12, 40}}), {}},
        {"a blank picture", inkLines({200, 100}, {}), {}},
        {"no row of one colour", patterned, {}},
        {"grey-scale pictures too",
         inkLines({200, 100}, {{10, 12, 40}, {30, 12, 50}}).convertToFormat(QImage::Format_Grayscale8),
         {26}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineGapMiddles(c.picture), c.middles) << c.name;
}

TEST(TextBandsTest, stripsShareOutEveryRowOnceAndCutOnlyInGaps)
{
    struct Case {
        const char* name;
        QImage picture;
        int parts;
        int longest;
        int overlap;
        bool overlapping; // some strips share rows
    };
    const QList<Case> cases = {
        {"eighteen lines in four parts", inkLines({600, 380}, evenLines(18, 4, 14, 6)), 4, 4096, 256, false},
        {"a short picture stays whole", inkLines({600, 60}, evenLines(2, 4, 14, 6)), 4, 4096, 256, false},
        {"rows of dots too close to part", inkLines({600, 700}, evenLines(45, 4, 4, 2)), 4, 200, 60, true},
        {"one part", inkLines({600, 380}, evenLines(18, 4, 14, 6)), 1, 4096, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<PictureBand> bands = textBands(c.picture, c.parts, c.longest, c.overlap);
        ASSERT_FALSE(bands.isEmpty());
        EXPECT_EQ(bands.first().ownTop, 0);
        EXPECT_EQ(bands.last().ownBottom, c.picture.height());
        bool shared = false;
        const QList<int> gaps = lineGapMiddles(c.picture);
        for (qsizetype at = 0; at < bands.size(); ++at) {
            const PictureBand& band = bands.at(at);
            EXPECT_LE(band.rect.height(), c.longest);
            EXPECT_EQ(band.rect.width(), c.picture.width());
            if (at == 0)
                continue;
            EXPECT_EQ(band.ownTop, bands.at(at - 1).ownBottom);
            if (band.rect.top() < bands.at(at - 1).rect.bottom() + 1)
                shared = true;
            else
                EXPECT_TRUE(gaps.contains(band.rect.top())) << "strip " << at << " starts inside a line";
        }
        EXPECT_EQ(shared, c.overlapping);
        if (!c.overlapping) {
            EXPECT_LE(bands.size(), c.parts);
        }
    }
    EXPECT_EQ(textBands(inkLines({600, 380}, evenLines(18, 4, 14, 6)), 4, 4096, 256).size(), 4);
}

TEST(StripReadingTest, readsTheSameLinesInStripsAsInOneGo)
{
    struct Case {
        const char* name;
        QImage picture;
        StripLimits limits;
    };
    const QList<Case> cases = {
        {"cut in the gaps", inkLines({600, 380}, evenLines(18, 4, 14, 6)), {4096, 256}},
        {"overlapping strips", inkLines({600, 700}, evenLines(45, 4, 4, 2)), {200, 60}},
        {"with blank stretches", inkLines({600, 900}, {{20, 14, 30}, {400, 14, 31}, {860, 14, 32}}), {512, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InkReader reader;
        const QMap<QString, QRect> whole = linesInPixels(reader.recognize(c.picture, {}), c.picture.size());
        reader.reads = 0;
        QList<std::pair<int, int>> progress;
        QMutex progressMutex;
        const TextRecognitionResult read = readInStrips(reader, c.picture, {}, c.limits, [&](int done, int total) {
            const QMutexLocker locker(&progressMutex);
            progress.append({done, total});
        });
        EXPECT_EQ(linesInPixels(read, c.picture.size()), whole);
        ASSERT_FALSE(progress.isEmpty());
        const int total = progress.last().second;
        EXPECT_EQ(progress.last().first, total);
        for (qsizetype at = 0; at < progress.size(); ++at)
            EXPECT_EQ(progress.at(at).first, at) << "counts arrive in order";
        EXPECT_LE(reader.reads, total);
    }
}

TEST(StripReadingTest, leavesBlankStripsUnreadAndFailsWholeWhenOneStripFails)
{
    const QImage picture = inkLines({600, 900}, {{20, 14, 30}, {860, 14, 32}});
    InkReader reader;
    ASSERT_TRUE(std::holds_alternative<QList<RecognizedLine>>(readInStrips(reader, picture, {}, {200, 60})));
    EXPECT_LT(reader.reads, int(textBands(picture, readersAtOnce({200, 60}), 200, 60).size()));

    reader.failingGrey = 32;
    const TextRecognitionResult failed = readInStrips(reader, picture, {}, {200, 60});
    ASSERT_TRUE(std::holds_alternative<TextRecognitionError>(failed)) << "a strip left unread fails the picture";
    EXPECT_EQ(std::get<TextRecognitionError>(failed).message, QStringLiteral("The strip could not be read."));
}

// Counts the readers inside it at once; until two have met, each waits a while for a
// companion to arrive, so that readers able to run side by side are seen to.
class CompanionReader final : public TextRecognizer {
public:
    int mostAtOnce = 0;

    TextRecognitionResult recognize(const QImage&, const TextRecognitionOptions&) override
    {
        std::unique_lock lock(mutex);
        mostAtOnce = std::max(mostAtOnce, ++inside);
        arrived.notify_all();
        arrived.wait_for(lock, std::chrono::seconds(2), [this] { return mostAtOnce >= 2; });
        --inside;
        return QList<RecognizedLine>();
    }
    void warmUp() override { }
    void warmUpReaders(int) override { }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    int inside = 0;
};

TEST(StripReadingTest, readsAsManyStripsAtOnceAsItsLimitsAllow)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one core reads one strip at a time";
    const QImage picture = inkLines({600, 380}, evenLines(18, 4, 14, 6));
    const StripLimits twoReaders{.longestBand = 4096, .overlap = 256, .mostReaders = 2};
    ASSERT_EQ(readersAtOnce(twoReaders), 2);
    CompanionReader reader;
    ASSERT_TRUE(std::holds_alternative<QList<RecognizedLine>>(readInStrips(reader, picture, {}, twoReaders)));
    EXPECT_EQ(reader.mostAtOnce, 2);
}

TEST(LineBandsTest, aLineShowsTheSamePixelsWhereverTheAreaAroundItEnds)
{
    const QImage screen = inkLines({800, 400}, evenLines(18, 10, 14, 6));
    // Two areas around the same lines: one reaching further right and down than the other.
    const QRect small(0, 20, 500, 200);
    const QRect large(0, 20, 700, 330);
    const auto linePictures = [&](const QRect& area) {
        const QImage picture = screen.copy(area);
        QMap<int, QImage> lines; // by their top on the screen
        for (const PictureBand& band : lineBands(picture, 4096, 256)) {
            EXPECT_LE(band.rect.height(), 14 + 2 * 6) << "a band holds one line and a little background";
            EXPECT_FALSE(isPlain(picture, band.rect));
            lines.insert(band.rect.top() + area.top(), picture.copy(band.rect));
        }
        return lines;
    };
    const QMap<int, QImage> inSmall = linePictures(small);
    const QMap<int, QImage> inLarge = linePictures(large);
    // Lines of ink at rows 10 + 20 i to 23 + 20 i: both areas cut the first line alike, the
    // smaller one cuts the eleventh too.
    ASSERT_EQ(inSmall.size(), 11) << "lines cut by the edges are lines too";
    QList<int> same;
    for (auto line = inSmall.cbegin(); line != inSmall.cend(); ++line) {
        if (inLarge.value(line.key()) == line.value())
            same.append(line.key());
    }
    EXPECT_EQ(same, inSmall.keys().mid(0, 10)) << "all but the line that only the smaller area cuts";

    // An area still being dragged across the lines, its rows seen as far right as the screen
    // goes: every line it cuts is taken to its end, as the wider area will show it.
    const QImage rows = screen.copy(QRect(0, 20, 800, 200));
    const QImage reached = rows.copy(0, 0, areaReach(rows, 200), rows.height());
    QMap<int, QImage> reaching;
    for (const PictureBand& band : lineBands(reached, 4096, 256))
        reaching.insert(band.rect.top() + 20, reached.copy(band.rect));
    EXPECT_EQ(reaching, linePictures(QRect(0, 20, 700, 200)));
    EXPECT_TRUE(lineBands(inkLines({600, 300}, {}), 4096, 256).isEmpty()) << "a blank area holds no line";
    const QList<PictureBand> tall = lineBands(inkLines({600, 700}, evenLines(45, 4, 4, 2)), 200, 60);
    ASSERT_GT(tall.size(), 1);
    EXPECT_EQ(tall.at(1).rect.top(), tall.at(0).rect.bottom() + 1 - 60) << "no gaps: overlapping strips";
}

TEST(LineBandsTest, linesOfWindowsSideBySideAreCutApart)
{
    // Two windows of close lines beside each other, their lines half a line apart, each
    // within a border; the screen black around them.
    QImage screen(900, 260, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    QList<int> greys;
    for (const int left : {20, 470}) {
        painter.fillRect(QRect(left, 10, 400, 240), Qt::darkGray);
        painter.fillRect(QRect(left + 1, 11, 398, 238), Qt::white);
        const int firstTop = left == 20 ? 20 : 26;
        for (const InkLine& line : evenLines(16, firstTop, 11, 2)) {
            const int grey = line.grey + (left == 20 ? 0 : 100);
            painter.fillRect(QRect(left + 10, line.top, 300, line.height), QColor(grey, 0, 0));
            greys.append(grey);
        }
    }
    QList<int> found;
    for (const PictureBand& band : lineBands(screen, 512, 128)) {
        QSet<int> inBand;
        for (int y = band.rect.top(); y <= band.rect.bottom(); ++y)
            for (int x = band.rect.left(); x <= band.rect.right(); ++x)
                if (const QRgb pixel = screen.pixel(x, y); qGreen(pixel) == 0 && qRed(pixel) > 0)
                    inBand.insert(qRed(pixel));
        ASSERT_EQ(inBand.size(), 1) << "a band holds one line";
        found.append(*inBand.begin());
    }
    std::sort(found.begin(), found.end());
    std::sort(greys.begin(), greys.end());
    EXPECT_EQ(found, greys) << "every line in a band of its own";
}

TEST(LineBandsTest, aWindowsEdgeThatTheAreaTakesInIsLeftOutOfItsLines)
{
    // An area that begins on the black screen beside a window and takes in its grey border,
    // then two columns of the window's white before its lines; and ends in the window's white.
    QImage picture = inkLines({300, 120}, evenLines(5, 4, 14, 6));
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 3, 120), Qt::black);
    painter.fillRect(QRect(3, 0, 1, 120), Qt::darkGray);
    painter.end();
    const QList<PictureBand> bands = lineBands(picture, 4096, 256);
    ASSERT_EQ(bands.size(), 5);
    for (const PictureBand& band : bands) {
        int firstInk = band.rect.left();
        while (isPlain(picture, QRect(firstInk, band.rect.top(), 1, band.rect.height())))
            ++firstInk;
        EXPECT_EQ(band.rect.left(), std::max(4, firstInk - 8)) << "the border and the screen beyond it are no letters";
        int lastInk = band.rect.right();
        while (isPlain(picture, QRect(lastInk, band.rect.top(), 1, band.rect.height())))
            --lastInk;
        EXPECT_EQ(band.rect.right() - lastInk, 8) << "the window's own background stays beside the ink";
    }
}

TEST(AreaReachTest, reachesPastTheLinesTheAreaCutsToTheBlankAfterTheirBlock)
{
    // Lines of ink from x = 10 to 309, one of them on to 359, and another window's lines
    // from x = 400 to the screen's edge.
    QImage rows(800, 100, QImage::Format_RGB32);
    rows.fill(Qt::white);
    QPainter painter(&rows);
    painter.fillRect(QRect(10, 10, 300, 12), QColor(40, 0, 0));
    painter.fillRect(QRect(10, 30, 350, 12), QColor(50, 0, 0));
    painter.fillRect(QRect(10, 50, 300, 12), QColor(60, 0, 0));
    painter.fillRect(QRect(400, 5, 400, 80), QColor(70, 0, 0));
    struct Case {
        const char* name;
        int areaWidth;
        int reach;
    };
    const QList<Case> cases = {
        {"cut lines reach the blank after the longest, and a margin", 200, 360 + 8},
        {"an edge a margin past the ends cuts nothing", 368, 368},
        {"an edge nearer the ends still reaches on", 364, 368},
        {"an area past its block's blank stays as it is", 390, 390},
        {"no blank to the screen's edge", 500, 800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(areaReach(rows, c.areaWidth), c.reach) << c.name;
}

// Reading an area as the user drags it: the lines read while the area grows, shrinks and
// moves back are read once, and every area reads as it would in a cold read.
TEST(LineReadingTest, readsEachLineOnceAsTheAreaChangesAndEveryAreaAsAColdReadDoes)
{
    const QImage screen = inkLines({800, 500}, evenLines(22, 10, 14, 6));
    struct Step {
        const char* name;
        QRect area;
        int reads; // new reads of the engine
    };
    // Lines of ink at rows 10 + 20 i to 23 + 20 i, 400 columns from about x = 10.
    const QList<Step> steps = {
        {"the first area: five lines whole, the sixth cut by the lower edge", QRect(0, 0, 700, 115), 6},
        {"grown down: the cut line is read again, whole now", QRect(0, 0, 700, 215), 6},
        {"shrunk back to where it was", QRect(0, 0, 700, 115), 0},
        {"grown again", QRect(0, 0, 700, 215), 0},
        {"moved down: new lines, and new lines cut at both edges", QRect(0, 100, 700, 215), 7},
        {"wider over blank background: the lines' pixels stay the same", QRect(0, 100, 790, 215), 0},
        {"narrower: every line cut by the right edge is read as cut", QRect(0, 100, 300, 215), 12},
    };
    InkReader reader;
    LineReadings readings;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QImage picture = screen.copy(step.area);
        reader.reads = 0;
        const TextRecognitionResult read = readInLines(reader, picture, {}, {4096, 256}, readings);
        EXPECT_EQ(reader.reads, step.reads);
        InkReader coldReader;
        LineReadings nothingRead;
        EXPECT_EQ(linesInPixels(read, picture.size()),
                  linesInPixels(readInLines(coldReader, picture, {}, {4096, 256}, nothingRead), picture.size()));
        EXPECT_EQ(linesInPixels(read, picture.size()), linesInPixels(coldReader.recognize(picture, {}), picture.size()))
            << "line by line reads what the whole picture holds";
    }
}

TEST(LineReadingTest, aLineIsReadOnceWhenReadAheadAndNeededAtOnceAndAFailureIsNotKept)
{
    const QImage picture = inkLines({600, 380}, evenLines(18, 4, 14, 6));
    const qsizetype lines = lineBands(picture, 4096, 256).size();
    InkReader reader;
    LineReadings readings;
    readLinesAhead(reader, picture, picture.width(), {}, {4096, 256}, readings, [](Qt::Edges) { return false; });
    EXPECT_EQ(reader.reads, 0) << "stopped before the first line";

    QFuture<void> ahead = QtConcurrent::run([&] {
        readLinesAhead(reader, picture, picture.width(), {}, {4096, 256}, readings, [](Qt::Edges) { return true; });
    });
    const TextRecognitionResult read = readInLines(reader, picture, {}, {4096, 256}, readings);
    ahead.waitForFinished();
    EXPECT_EQ(reader.reads, lines);
    EXPECT_EQ(linesInPixels(read, picture.size()).size(), 18);

    InkReader failing;
    failing.failingGrey = 12;
    LineReadings failed;
    ASSERT_TRUE(std::holds_alternative<TextRecognitionError>(readInLines(failing, picture, {}, {4096, 256}, failed)));
    failing.failingGrey.reset();
    failing.reads = 0;
    ASSERT_TRUE(std::holds_alternative<QList<RecognizedLine>>(readInLines(failing, picture, {}, {4096, 256}, failed)));
    EXPECT_EQ(failing.reads, 1) << "only the line that failed is read again";
}

TEST(LineReadingTest, readingAheadLeavesOnlyTheLinesThatAMovedEdgeCuts)
{
    // Six lines of bars 300 columns wide; the area's bottom edge cuts the sixth.
    const QImage picture = inkLines({600, 200}, evenLines(6, 4, 14, 6)).copy(0, 0, 600, 4 + 5 * 20 + 7);
    struct Case {
        const char* name;
        int areaWidth;
        Qt::Edges moved;
        int reads; // then with nothing moved
        int readsLater;
    };
    const Case cases[] = {
        {"the pointer has dragged the bottom edge on", 600, Qt::BottomEdge, 5, 1},
        {"the pointer has dragged the right edge on, through all six", 200, Qt::RightEdge, 6, 6},
        {"the top edge, which no line's pixels meet but the first's", 600, Qt::TopEdge, 5, 1},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        InkReader reader;
        LineReadings readings;
        readLinesAhead(reader, picture, step.areaWidth, {}, {4096, 256}, readings,
                       [&](Qt::Edges meets) { return !(meets & step.moved); });
        EXPECT_EQ(reader.reads, step.reads);
        reader.reads = 0;
        readLinesAhead(reader, picture, step.areaWidth, {}, {4096, 256}, readings, [](Qt::Edges) { return true; });
        EXPECT_EQ(reader.reads, step.readsLater) << "the rest, once no newer area has moved an edge";
    }
}

TEST(LineReadingTest, remembersALineOnlyForTheSameOptionsAndForgetsTheLinesUsedLongestAgo)
{
    const QImage picture = inkLines({300, 200}, evenLines(6, 4, 14, 6));
    const QList<PictureBand> bands = lineBands(picture, 4096, 256);
    ASSERT_EQ(bands.size(), 6);
    const auto line = [&](int at) { return picture.copy(bands.at(at).rect); };
    InkReader reader;
    LineReadings readings(4);
    const auto reads = [&](int at, TextRecognitionOptions options = {}) {
        const int before = reader.reads;
        EXPECT_TRUE(std::holds_alternative<QList<RecognizedLine>>(readings.read(reader, line(at), options)));
        return reader.reads - before;
    };

    EXPECT_EQ(reads(0), 1);
    EXPECT_EQ(reads(0), 0);
    EXPECT_EQ(reads(0, {.languageCorrection = false}), 1) << "read exactly as it stands is another reading";
    EXPECT_EQ(reads(1), 1);
    EXPECT_EQ(reads(2), 1);
    EXPECT_EQ(reads(0), 0) << "used last: kept";
    EXPECT_EQ(reads(3), 1) << "a fifth line: the older half goes";
    EXPECT_EQ(reads(0), 0);
    EXPECT_EQ(reads(3), 0);
    EXPECT_EQ(reads(1), 1) << "used longest ago: forgotten";
}

} // namespace
} // namespace quorvel
