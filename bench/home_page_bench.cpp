// The Home page over a full history: 500 entries of the last week, a third of them
// screenshots with a picture file each, on the simulated desktop and Qt's offscreen
// platform. One run makes the page, lays it out and paints it until the pictures of the
// rows in view are drawn, with nothing decoded before; another types into the search.
// Then a history file of 10,000 entries, as one may be found before it is cut to 500: the
// page opening over it, each letter of "number 9999" typed one by one (what the keyboard
// waits for), and the whole search until its one match shows.
// Run it on one core: taskset -c 0 build/release/bench/quorvel_home_page_bench

#include "hub/home/history_list_view.h"
#include "hub/home/home_view.h"
#include "hub/home_fixture.h"

#include "offscreen_bench_main.h"
#include "repeated_runs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include <memory>

namespace {

using namespace quorvel;

class Bench final : public test::HomeFixture {
public:
    using HomeFixture::openHistory;

    Bench()
    {
        SetUp();
        const QStringList targets{QStringLiteral("Claude"), QStringLiteral("ChatGPT"), QStringLiteral("Terminal")};
        for (int number = 0; number < History::maximumEntries; ++number) {
            // Newest first, about twenty minutes apart, back over a week.
            HistoryEntry entry = sent(QStringLiteral("Text"), 0, QTime(15, 0));
            entry.date = now.addSecs(-qint64(number) * 1200);
            entry.target = targets.at(number % targets.size());
            if (number % 3 == 0) {
                entry.kind = QStringLiteral("Screenshot");
                entry.path = screenshotLike(number);
            } else {
                entry.text =
                    QStringLiteral("Note %1 about the parser and the release, with a few more words").arg(number);
            }
            fullWeek.append(entry);
        }
        // A minute apart over the week; every thirtieth a screenshot, of a few pictures.
        for (int number = 0; number < largeFileEntries; ++number) {
            HistoryEntry entry = sent(QStringLiteral("Text"), 0, QTime(15, 0));
            entry.date = now.addSecs(-qint64(number) * 60);
            entry.target = targets.at(number % targets.size());
            if (number % 30 == 0) {
                entry.kind = QStringLiteral("Screenshot");
                entry.path = fullWeek.at(number / 30 % 10 * 3).path;
            } else {
                entry.text = QStringLiteral("Note number %1 about the parser and the release").arg(number);
            }
            largeFile.append(entry);
        }
        openHistory(fullWeek);
    }
    ~Bench() override { TearDown(); }

    void TestBody() override { }

    // A picture with what a screenshot has (text, shades, edges), which decodes as slowly
    // as one: a plain colour would flatter the decoder.
    static QString screenshotLike(int number)
    {
        QImage picture(QSize(1440, 900), QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient shade(0, 0, 1440, 900);
        shade.setColorAt(0, QColor::fromHsv(number * 37 % 360, 60, 240));
        shade.setColorAt(1, QColor::fromHsv(number * 53 % 360, 90, 120));
        painter.fillRect(picture.rect(), shade);
        painter.setPen(Qt::black);
        for (int line = 0; line < 40; ++line)
            painter.drawText(
                20 + line % 5 * 7, 22 * (line + 1),
                QStringLiteral("Line %1 of a window that someone took a picture of, number %2").arg(line).arg(number));
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return HandoffsFolder::save(png, QStringLiteral("Shot %1").arg(number), QStringLiteral("png"))->toLocalFile();
    }

    std::unique_ptr<HomeView> makePage(ThumbnailCache& cache)
    {
        auto page = std::make_unique<HomeView>(makeModel().release(), cache, ColorScheme::light);
        page->resize(836, 684); // the page's card in a window of its first size
        page->show();
        return page;
    }

    static constexpr int largeFileEntries = 10000;
    QList<HistoryEntry> fullWeek;
    QList<HistoryEntry> largeFile;

    static void paint(QWidget& page)
    {
        QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
        page.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
};

Bench* bench = nullptr;

void homePageLaidOutAndPaintedWithItsPictures(benchmark::State& state)
{
    for (auto _ : state) {
        ThumbnailCache cold;
        auto page = bench->makePage(cold);
        Bench::paint(*page);
        // The rows in view asked for their pictures while they were painted.
        cold.waitForDecoding();
        QCoreApplication::processEvents();
        Bench::paint(*page);
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(homePageLaidOutAndPaintedWithItsPictures)->Apply(repeatedRuns<20>);

void searchRefilters(benchmark::State& state)
{
    ThumbnailCache cache;
    auto page = bench->makePage(cache);
    Bench::paint(*page);
    const QStringList typed{QStringLiteral("p"),  QStringLiteral("pa"), QStringLiteral("par"),
                            QStringLiteral("pa"), QStringLiteral("p"),  QString()};
    qsizetype next = 0;
    for (auto _ : state) {
        page->searchField()->setText(typed.at(next++ % typed.size()));
        Bench::paint(*page);
    }
    cache.waitForDecoding();
}
BENCHMARK(searchRefilters)->Apply(repeatedRuns<30>);

// Opens the large history for the scope of one benchmark.
class LargeHistory {
public:
    LargeHistory() { bench->openHistory(bench->largeFile); }
    ~LargeHistory() { bench->openHistory(bench->fullWeek); }
    LargeHistory(const LargeHistory&) = delete;
    LargeHistory& operator=(const LargeHistory&) = delete;
};

void largeHistoryHomeOpens(benchmark::State& state)
{
    LargeHistory large;
    for (auto _ : state) {
        ThumbnailCache cold;
        auto page = bench->makePage(cold);
        Bench::paint(*page);
        state.PauseTiming();
        cold.waitForDecoding();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(largeHistoryHomeOpens)->Apply(repeatedRuns<10>);

// One letter typed: what the main thread does before it reads the next key.
void largeHistoryEachLetterTyped(benchmark::State& state)
{
    LargeHistory large;
    ThumbnailCache cache;
    auto page = bench->makePage(cache);
    Bench::paint(*page);
    const QString typed = QStringLiteral("number 9999");
    qsizetype letters = 0;
    for (auto _ : state) {
        letters = letters % typed.size() + 1;
        page->searchField()->setText(typed.left(letters));
        QCoreApplication::processEvents();
        Bench::paint(*page);
    }
    cache.waitForDecoding();
}
BENCHMARK(largeHistoryEachLetterTyped)->Apply(repeatedRuns<33>);

// The whole search typed at once, until its one match is listed.
void largeHistorySearchUntilTheMatchShows(benchmark::State& state)
{
    LargeHistory large;
    ThumbnailCache cache;
    auto page = bench->makePage(cache);
    Bench::paint(*page);
    for (auto _ : state) {
        page->searchField()->setText(QStringLiteral("number 9999"));
        while (page->historyList()->rowRect(bench->largeFile.at(9999).id).isEmpty() ||
               !page->historyList()->rowRect(bench->largeFile.at(9998).id).isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        Bench::paint(*page);
        state.PauseTiming();
        page->searchField()->clear();
        while (page->historyList()->rowRect(bench->largeFile.at(9998).id).isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.ResumeTiming();
    }
    cache.waitForDecoding();
}
BENCHMARK(largeHistorySearchUntilTheMatchShows)->Apply(repeatedRuns<10>);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv, bench);
}
