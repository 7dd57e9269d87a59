// A movie made by the recorder plays in the preview on a real X server, with the player
// of the recording module loaded on first use.

#include "capture/recording/area_recorder.h"
#include "model/settings/preferences.h"
#include "platform/linux/ffmpeg_screen_recorder.h"
#include "support/real_desktop.h"
#include "support/sim_desktop_test.h"
#include "support/x11_test_client.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

using Ending = AreaRecorder::Ending;

QStringList reportOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// How many of the sampled pixels of two pictures of one size differ clearly.
int differingSamples(const QImage& first, const QImage& second)
{
    int differing = 0;
    for (int y = 0; y < first.height(); y += 8)
        for (int x = 0; x < first.width(); x += 8) {
            const QColor a = first.pixelColor(x, y);
            const QColor b = second.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60)
                ++differing;
        }
    return differing;
}

TEST(PreviewVideoDesktopTest, aRecordedMoviePlaysInThePreview)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& session = *RealDesktop::shared();
    X11TestClient client(session.display());
    ASSERT_TRUE(client.isConnected());
    client.movePointer({RealDesktop::screenWidth - 10, RealDesktop::screenHeight - 10});

    // Two seconds of a window whose colour moves round the colour wheel, so that any two
    // moments of the movie a few tenths of a second apart look clearly different, however
    // late the recording starts on a busy machine.
    const QRect shown(200, 200, 640, 360);
    const xcb_window_t window = client.create(shown, true);
    client.map(window);
    auto paint = [&](quint32 rgb) {
        xcb_change_window_attributes(client.connection, window, XCB_CW_BACK_PIXEL, &rgb);
        xcb_clear_area(client.connection, 0, window, 0, 0, 0, 0);
        client.sync();
    };
    auto hue = [](int step) { return quint32(QColor::fromHsv(step * 15, 220, 220).rgb() & 0xffffff); };
    paint(hue(0));
    sim::SimDesktop settings;
    const ScreenInfo screen{QStringLiteral("Xvfb"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight),
                            QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), 1};
    settings.displays().setScreens({screen});
    Preferences preferences{settings.defaults(), settings.appearance()};
    FfmpegScreenRecorder recorder(settings.screens(), session.display());
    AreaRecorder areaRecorder{recorder, settings.screens(), preferences, settings.scheduler()};
    std::vector<Ending> endings;
    ASSERT_EQ(areaRecorder.start(screen, flipped(QRectF(shown.adjusted(40, 40, -40, -40)), RealDesktop::screenHeight),
                                 RecordingSound::off, std::nullopt,
                                 [&](const Ending& ending) { endings.push_back(ending); }),
              std::nullopt);
    for (int step = 1; step <= 20; ++step) {
        RealDesktop::waitUntil([] { return false; }, std::chrono::milliseconds(100));
        paint(hue(step));
    }
    areaRecorder.stop(false);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return !endings.empty(); }, std::chrono::seconds(15)));
    const auto* finished = std::get_if<AreaRecorder::Finished>(&endings.front());
    ASSERT_TRUE(finished) << "the recording did not finish";
    const QString movie = finished->file.toLocalFile();
    xcb_destroy_window(client.connection, window);
    client.sync();

    // Taken into a folder of this run's own, so that copies of the test running at once
    // never read each other's pictures; kept for a person to look at afterwards.
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("preview_video_real_first.png"));
    const QString second = folder.filePath(QStringLiteral("preview_video_real_second.png"));
    const QString report = folder.filePath(QStringLiteral("report"));
    QProcessEnvironment onX11;
    onX11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess* probe =
        session.launch(QStringLiteral(QUORVEL_PREVIEW_VIDEO_PROBE), {movie, report, first, second}, onX11);
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return reportOf(report).contains(QStringLiteral("done")); },
                                       std::chrono::seconds(20)))
        << reportOf(report).join(QLatin1Char('|')).toStdString();
    const QStringList lines = reportOf(report);
    ASSERT_GE(lines.size(), 3);
    SCOPED_TRACE(lines.join(QLatin1Char('|')).toStdString());
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("playing"))) << lines.at(0).toStdString();
    const double earlier = lines.at(0).split(QLatin1Char(' ')).value(1).toDouble();
    const double later = lines.at(1).split(QLatin1Char(' ')).value(1).toDouble();
    EXPECT_GT(later, earlier + 0.5) << "the position moved on while it played";
    EXPECT_NEAR(lines.at(2).split(QLatin1Char(' ')).value(1).toDouble(), 2.0, 0.4);

    const QImage firstPicture(first);
    const QImage secondPicture(second);
    ASSERT_FALSE(firstPicture.isNull());
    ASSERT_EQ(firstPicture.size(), secondPicture.size());
    EXPECT_GT(differingSamples(firstPicture, secondPicture), 100) << "the two pictures show different frames";
    const QDir pictures(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    if (pictures.mkpath(QStringLiteral(".")))
        for (const QString& picture : {first, second}) {
            const QString kept = pictures.filePath(QFileInfo(picture).fileName());
            QFile::remove(kept);
            QFile::copy(picture, kept);
        }
    session.end(probe);
    QFile::remove(movie);
}

} // namespace
} // namespace quorvel::test
