// The whole-page capture of a real browser page under Xvfb: found, scrolled and joined
// through the accessibility bus, XTest and the X server only, off the main thread as the
// application runs it.

#include "capture/capture_context.h"
#include "capture/page/page_capture.h"
#include "capture/page/page_finder.h"
#include "capture/shareable_content.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/sim_screens.h"
#include "support/real_accessibility.h"
#include "support/real_desktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The page: a fixed header over numbered rows, each a solid colour that names its number.
constexpr int headerHeight = 60;
constexpr int rowHeight = 90;
const QRgb headerColour = qRgb(32, 32, 32);

QRgb rowColour(int row)
{
    return qRgb(40 + (row % 8) * 25, 40 + (row / 8) * 25, 120);
}

// The row a pixel's colour names, -1 for the header, none for anything else.
std::optional<int> rowOf(QRgb pixel)
{
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
            std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    if (near(pixel, headerColour))
        return -1;
    const int row = (qGreen(pixel) - 40 + 12) / 25 * 8 + (qRed(pixel) - 40 + 12) / 25;
    if (qRed(pixel) < 28 || qGreen(pixel) < 28 || !near(pixel, rowColour(row)))
        return std::nullopt;
    return row;
}

// `rows` rows; with `lazyRows`, that many more are added once the end comes into view, as
// pages that load as they are read do.
QByteArray longPage(int rows, int lazyRows = 0)
{
    QByteArray html = QStringLiteral("<!doctype html><html><head><title>Long page</title><style>"
                                     "html,body{margin:0;padding:0}"
                                     "header{position:fixed;top:0;left:0;right:0;height:%1px;background:#202020;"
                                     "color:#fff;font:24px sans-serif}"
                                     "main{padding-top:%1px}"
                                     ".row{height:%2px;font:20px sans-serif;padding-left:200px;box-sizing:border-box}"
                                     "</style></head><body><header>Header</header><main id=rows>")
                          .arg(headerHeight)
                          .arg(rowHeight)
                          .toUtf8();
    const auto row = [](int number) {
        const QRgb colour = rowColour(number);
        return QStringLiteral("<div class=row id=row%1 style='background:rgb(%2,%3,%4)'>Row %1</div>")
            .arg(number)
            .arg(qRed(colour))
            .arg(qGreen(colour))
            .arg(qBlue(colour));
    };
    for (int number = 0; number < rows; ++number)
        html += row(number).toUtf8();
    html += "</main>";
    if (lazyRows > 0) {
        QString added;
        for (int number = rows; number < rows + lazyRows; ++number)
            added += row(number);
        html += QStringLiteral("<script>let loaded=false;addEventListener('scroll',()=>{"
                               "if(loaded||scrollY+innerHeight<document.body.scrollHeight-innerHeight)return;"
                               "loaded=true;document.getElementById('rows').insertAdjacentHTML('beforeend',\"%1\");"
                               "});</script>")
                    .arg(added)
                    .toUtf8();
    }
    html += "</body></html>";
    return html;
}

struct ColourRun {
    int row = 0;
    int height = 0;
};

// The runs of named colours down one column of `picture`.
QList<ColourRun> runsDown(const QImage& picture, int x)
{
    QList<ColourRun> runs;
    for (int y = 0; y < picture.height(); ++y) {
        const int row = rowOf(picture.pixel(x, y)).value_or(-2); // -2: what no row shows
        if (!runs.isEmpty() && runs.last().row == row)
            ++runs.last().height;
        else
            runs.append({row, 1});
    }
    return runs;
}

std::string describe(const QList<ColourRun>& runs)
{
    QString text;
    for (const ColourRun& run : runs)
        text += QStringLiteral("%1:%2 ").arg(run.row).arg(run.height);
    return text.toStdString();
}

class RealPageCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        real = std::make_unique<test::RealAccessibility>(desktop->display());
        screenCapture = std::make_unique<X11ScreenCapture>(desktop->display(), real->windowList);
        cache = std::make_unique<ShareableContentCache>(*screenCapture, scheduler);
        context = std::make_unique<CaptureContext>(CaptureContext{
            *screenCapture, *cache, screens, scheduler, [] { return false; }, [] { return QSet<quint32>(); }});
        screens.setScreens(
            {{QStringLiteral("screen"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), {}, 1.0}});
        controls = std::make_unique<PageControls>(
            PageControls{real->accessibility, real->poster, screens, schedulerPause(scheduler, {})});
    }

    void TearDown() override
    {
        if (browser)
            desktop->end(browser);
    }

    // Opens the page in a browser of its own, scrolled to `anchor`, and waits until it is
    // laid out. False, with the test skipped, when there is no browser.
    bool open(const QByteArray& html, const QString& anchor)
    {
        const QString profile = folder.filePath(QStringLiteral("profile"));
        QDir().mkpath(profile);
        QFile prefs(QDir(profile).filePath(QStringLiteral("user.js")));
        EXPECT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"app.update.enabled\", false);\n");
        prefs.close();
        QFile page(folder.filePath(QStringLiteral("page.html")));
        EXPECT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(html);
        page.close();
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
        browser = desktop->launch(QStringLiteral("firefox-esr"),
                                  {QStringLiteral("-no-remote"), QStringLiteral("-profile"), profile,
                                   QUrl::fromLocalFile(page.fileName()).toString() + QLatin1Char('#') + anchor},
                                  extra);
        if (!browser)
            return false;
        processID = qint32(browser->processId());
        // Laid out once the rows are in the tree at their place.
        const bool laidOut = RealDesktop::waitUntil(
            [&] {
                const AXElement application = real->accessibility.applicationElement(processID);
                Accessibility::setMessagingTimeout(application, 500ms);
                const auto window = real->accessibility.attribute(application, QStringLiteral("AXFocusedWindow"));
                if (!window)
                    return false;
                windowFrame = PageMover::axFrame(real->accessibility, std::get<AXElement>(*window), screens);
                return windowFrame &&
                    real->accessibility.elementAtPosition(application, toQtGlobal(windowFrame->center(), screens))
                        .has_value();
            },
            30s);
        EXPECT_TRUE(laidOut) << "the browser showed the page";
        // The browser paints a moment after its tree is there.
        RealDesktop::waitUntil([] { return false; }, 1s);
        return laidOut;
    }

    // The whole-page capture on a thread of its own, as the application runs it: found,
    // then taken. The pictures in order from the top of the page.
    QList<QImage> capture()
    {
        std::optional<CaptureResult<std::optional<Payload>>> result;
        std::thread worker([&] {
            const auto snapshot = [this](const QRectF& rect) { return regionSnapshot(rect, *context); };
            mover = findPageMover(processID, *controls, snapshot);
            if (!mover)
                return;
            const ScrollingCapture::Run request{*mover,
                                                stop,
                                                [](std::optional<PieceNumber> piece) {
                                                    return piece ? QStringLiteral("Page %1").arg(piece->number)
                                                                 : QStringLiteral("Page");
                                                },
                                                [this](const ScrollingCapture::Stage& stage) { stages.append(stage); },
                                                *controls,
                                                *context,
                                                ScrollingCapture::desktopShooterMaker(*context)};
            result = ScrollingCapture::run(request);
        });
        RealDesktop::waitUntil([&] { return result.has_value(); }, 60s);
        worker.join();
        EXPECT_TRUE(mover) << "the page was found";
        if (!result)
            return {};
        if (const CaptureFailure* failure = failureOf(*result)) {
            ADD_FAILURE() << message(*failure).toStdString();
            return {};
        }
        const std::optional<Payload>& payload = std::get<std::optional<Payload>>(*result);
        if (!payload) {
            ADD_FAILURE() << "the capture was cancelled";
            return {};
        }
        if (const auto* image = std::get_if<Payload::Image>(&payload->value()))
            return {QImage::fromData(image->png).convertToFormat(QImage::Format_RGB32)};
        QList<QImage> pieces;
        for (const QUrl& url : std::get<Payload::Files>(payload->value()).urls)
            pieces.append(QImage(url.toLocalFile()).convertToFormat(QImage::Format_RGB32));
        return pieces;
    }

    QImage windowView() const
    {
        const CaptureResult<QImage> taken = regionSnapshot(*windowFrame, *context);
        return failureOf(taken) ? QImage() : std::get<QImage>(taken).convertToFormat(QImage::Format_RGB32);
    }

    // How far the page is scrolled, from where the first edge between two rows shows.
    static std::optional<int> pageOffset(const QImage& view)
    {
        if (view.isNull())
            return std::nullopt;
        int y = 0;
        const QList<ColourRun> runs = runsDown(view, view.width() * 3 / 4);
        for (qsizetype index = 0; index + 1 < runs.size(); ++index) {
            y += runs[index].height;
            if (runs[index].row >= 0 && runs[index + 1].row == runs[index].row + 1)
                return runs[index + 1].row * rowHeight - y;
        }
        return std::nullopt;
    }

    static QImage joined(const QList<QImage>& pieces)
    {
        int height = 0;
        for (const QImage& piece : pieces)
            height += piece.height();
        QImage page(pieces.isEmpty() ? 0 : pieces.first().width(), height, QImage::Format_RGB32);
        int top = 0;
        for (const QImage& piece : pieces) {
            for (int y = 0; y < piece.height(); ++y)
                std::memcpy(page.scanLine(top + y), piece.constScanLine(y), std::size_t(piece.bytesPerLine()));
            top += piece.height();
        }
        return page;
    }

    // Every row from the first to `rows` − 1 once, whole and in order, below the header at
    // most once at the very top.
    static void expectEveryRowOnce(const QImage& page, int rows)
    {
        ASSERT_FALSE(page.isNull());
        // Right of the rows' numbers, left of where a scroll bar shows.
        QList<ColourRun> runs = runsDown(page, page.width() * 3 / 4);
        const std::string found = describe(runs);
        // A slow machine can leave a thin strip of the browser's own above the page in the
        // first picture; it is no row, and never more than the header's height.
        if (!runs.isEmpty() && runs.first().row == -2 && runs.first().height < headerHeight)
            runs.removeFirst();
        if (!runs.isEmpty() && runs.first().row == -1) {
            EXPECT_LE(runs.first().height, headerHeight) << found;
            runs.removeFirst();
        }
        ASSERT_EQ(runs.size(), rows) << found;
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(runs[row].row, row) << found;
            EXPECT_EQ(runs[row].height, rowHeight) << "row " << row << ": " << found;
        }
    }

    RealDesktop* desktop = nullptr;
    QtScheduler scheduler;
    sim::SimScreens screens;
    std::unique_ptr<test::RealAccessibility> real;
    std::unique_ptr<X11ScreenCapture> screenCapture;
    std::unique_ptr<ShareableContentCache> cache;
    std::unique_ptr<CaptureContext> context;
    std::unique_ptr<PageControls> controls;
    QTemporaryDir folder;
    QProcess* browser = nullptr;
    qint32 processID = 0;
    std::optional<QRectF> windowFrame;
    std::optional<PageMover> mover;
    ScrollingCapture::Stop stop;
    QList<ScrollingCapture::Stage> stages;
};

TEST_F(RealPageCaptureTest, takesEveryRowOfABrowserPageOnceAndPutsThePageBack)
{
    constexpr int rows = 48; // five screens
    if (!open(longPage(rows), QStringLiteral("row20")))
        GTEST_SKIP() << "Firefox ESR is not installed (scripts/deps installs it)";
    const std::optional<int> startOffset = pageOffset(windowView());
    ASSERT_TRUE(startOffset);

    const QList<QImage> pieces = capture();
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_TRUE(mover->bar.isNull()) << "the browser shows no scroll bar to set";
    expectEveryRowOnce(joined(pieces), rows);
    EXPECT_EQ(stages.first(), ScrollingCapture::Stage{ScrollingCapture::Stage::Kind::toTop});
    EXPECT_GE(stages.last().screens, 4);

    // Back where the user had it, to within the one notch the wheel turns at least.
    const std::optional<int> endOffset = pageOffset(windowView());
    ASSERT_TRUE(endOffset);
    EXPECT_LT(std::abs(*endOffset - *startOffset), mover->pointsPerWheelClick)
        << "from " << *startOffset << " to " << *endOffset;
}

TEST_F(RealPageCaptureTest, followsAPageThatGrowsWhileItIsTaken)
{
    constexpr int rows = 30;
    constexpr int lazyRows = 18; // added once the end comes into view
    if (!open(longPage(rows, lazyRows), QStringLiteral("row10")))
        GTEST_SKIP() << "Firefox ESR is not installed (scripts/deps installs it)";

    const QList<QImage> pieces = capture();
    ASSERT_FALSE(pieces.isEmpty());
    expectEveryRowOnce(joined(pieces), rows + lazyRows);
}

} // namespace
} // namespace quorvel::test
