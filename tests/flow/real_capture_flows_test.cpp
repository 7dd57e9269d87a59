// The recording and whole-page flows on a real X server, started by their shortcuts pressed
// through XTest: the movie FFmpeg made of the screen and the sound server's output, and the
// whole page of a real Firefox ESR window.

#include "capture/capture_context.h"
#include "capture/own_windows.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "capture/text/redactor.h"
#include "flow/recording_starter.h"
#include "flow/screenshot_starter.h"
#include "flow/whole_page_starter.h"
#include "flow_fixture.h"
#include "input/hotkey_center.h"
#include "model/history/handoffs_folder.h"
#include "platform/background_queue.h"
#include "platform/linux/ffmpeg_screen_recorder.h"
#include "platform/linux/ffmpeg_video_probe.h"
#include "platform/linux/x11/x11_hot_keys.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/sim/sim_permissions.h"
#include "support/file_mode.h"
#include "support/long_browser_page.h"
#include "support/real_accessibility.h"
#include "support/real_desktop.h"
#include "support/sound_server.h"
#include "support/x11_test_client.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t controlKeysym = 0xffe3;
constexpr std::uint32_t shiftKeysym = 0xffe1;

// Whether the movie holds a stream of `type`.
bool movieHasStream(const QString& path, AVMediaType type)
{
    AVFormatContext* movie = nullptr;
    if (avformat_open_input(&movie, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return false;
    const bool found =
        avformat_find_stream_info(movie, nullptr) >= 0 && av_find_best_stream(movie, type, -1, -1, nullptr, 0) >= 0;
    avformat_close_input(&movie);
    return found;
}

// A flow on the real X server: the selector and the captures read it, the shortcuts are
// its key grabs; settings, agents and the hand-off stay simulated, and the hand-off only
// notes what it was given.
class RealCaptureFlowTest : public FlowTest {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        const QByteArray display = RealDesktop::shared()->display();
        person = std::make_unique<X11TestClient>(display);
        ASSERT_TRUE(person->isConnected());
        real = std::make_unique<RealAccessibility>(display);
        screenCapture = std::make_unique<X11ScreenCapture>(display, real->windowList);
        cache = std::make_unique<ShareableContentCache>(*screenCapture, desktop.scheduler());
        context = std::make_unique<CaptureContext>(CaptureContext{*screenCapture, *cache, desktop.screens(),
                                                                  desktop.scheduler(), [] { return false; },
                                                                  &notCapturedWindowIDs});
        freeze = std::make_unique<ScreenFreeze>(*context);
        selector = std::make_unique<RegionSelector>(SelectorServices{
            *context, *freeze, desktop.workspace(), desktop.windowList(), preferences, desktop.inputGrab(),
            [] { return quint64(0); }, [] { return false; }, [] { return QSet<quint32>{}; }, [] {}});
        screenshots = std::make_unique<ScreenshotStarter>(ScreenshotServices{flow,
                                                                             desktop,
                                                                             preferences,
                                                                             *selector,
                                                                             *freeze,
                                                                             *context,
                                                                             redactor,
                                                                             timing,
                                                                             PageLink::BrowserPageReader{},
                                                                             [] { return false; },
                                                                             {}});
        recorder = std::make_unique<FfmpegScreenRecorder>(desktop.screens(), display);
        const auto openSelector = [this](SelectorOpening opening) { screenshots->openSelector(std::move(opening)); };
        recordings = std::make_unique<RecordingStarter>(
            RecordingServices{flow, desktop, *recorder, preferences, *selector, openSelector, {}, {}, {}});
        pages = std::make_unique<WholePageStarter>(WholePageServices{flow,
                                                                     desktop,
                                                                     real->accessibility,
                                                                     real->poster,
                                                                     preferences,
                                                                     *selector,
                                                                     *context,
                                                                     openSelector,
                                                                     {},
                                                                     {},
                                                                     {},
                                                                     {}});

        // Qt names the server's one monitor "screen".
        desktop.displays().setScreens(
            {{QStringLiteral("screen"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight),
              QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), 1.0}});
        desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::granted);
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        desktop.apps().launch(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"));
        desktop.defaults().set(QStringLiteral("lastAgentID"), QStringLiteral("com.anthropic.claudefordesktop"));
        registry.refresh();

        Starters connected;
        recordings->connectTo(connected);
        pages->connectTo(connected);
        flow.setStarters(std::move(connected));
        flow.routeSteps().handOff = [this](const Payload& payload, const auto&, const auto&, bool) {
            delivered = payload;
        };
        // A movie is previewed before it goes: the preview is where it arrives here.
        flow.routeSteps().showPreview = [this](const Payload& payload, const auto&, const auto&) {
            delivered = payload;
        };

        hotKeys = std::make_unique<X11HotKeys>(display);
        center = std::make_unique<HotkeyCenter>(HotkeyCenter::Services{*hotKeys, preferences, desktop.defaults(),
                                                                       desktop.systemShortcuts(), desktop.workspace(),
                                                                       desktop.scheduler()});
        center->onAction = [this](AppAction action) {
            RunRequest request;
            request.action = action;
            request.source = QStringLiteral("shortcut");
            flow.run(request);
        };
        center->installHandler();
        center->registerAll();
    }

    void TearDown() override
    {
        center.reset();
        hotKeys.reset();
        pages.reset();
        recordings.reset();
        backgroundPool().waitForDone();
        HandoffsFolder::removeAll();
    }

    // Gives `action` Ctrl+Shift and the key at `keyCode` (the stored key code) and presses
    // it as a person would.
    void pressShortcut(AppAction action, quint32 keyCode, char key)
    {
        if (!center->shortcuts().contains(action)) {
            ASSERT_FALSE(center->setShortcut(Shortcut{keyCode, modifierMask::command | modifierMask::shift}, action));
        }
        person->tapChord({person->keycodeOf(controlKeysym), person->keycodeOf(shiftKeysym)},
                         person->keycodeOf(std::uint32_t(key)));
        person->sync();
        keepRunning([] { return false; }, 300ms);
    }

    // Lets real time pass, the virtual clock following it, until `done` holds; false when
    // `limit` passed first.
    bool keepRunning(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 followed = 0;
        while (!done()) {
            if (clock.elapsed() > limit.count())
                return false;
            hotKeys->deliverPendingEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const qint64 now = clock.elapsed();
            desktop.time().advance(std::chrono::milliseconds(now - followed));
            followed = now;
        }
        return true;
    }

    std::unique_ptr<X11TestClient> person;
    std::unique_ptr<RealAccessibility> real;
    std::unique_ptr<X11ScreenCapture> screenCapture;
    std::unique_ptr<ShareableContentCache> cache;
    std::unique_ptr<CaptureContext> context;
    std::unique_ptr<ScreenFreeze> freeze;
    std::unique_ptr<RegionSelector> selector;
    Redactor redactor{desktop.textRecognizer(), desktop.scheduler(), [] { return false; }};
    std::unique_ptr<ScreenshotStarter> screenshots;
    std::unique_ptr<FfmpegScreenRecorder> recorder;
    std::unique_ptr<RecordingStarter> recordings;
    std::unique_ptr<WholePageStarter> pages;
    std::unique_ptr<X11HotKeys> hotKeys;
    std::unique_ptr<HotkeyCenter> center;
    std::optional<Payload> delivered;
};

TEST_F(RealCaptureFlowTest, theRecordShortcutRecordsAnAreaWithTheComputersSoundIntoAMovie)
{
    SoundServer sound;
    if (!sound.unavailableReason().isEmpty())
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no sound server: " << sound.unavailableReason().toStdString();
    preferences.setRecordingSound(RecordingSound::computer);
    Tone tone(8);
    ASSERT_TRUE(tone.isPlaying()) << "pacat plays the tone";

    pressShortcut(AppAction::record, 23, '5');
    ASSERT_TRUE(selector->isOpen()) << "the shortcut opened the selector";
    // Pixels (400, 300) to (720, 540), y down, as points with y up.
    const QRectF area(400, RealDesktop::screenHeight - 540, 320, 240);
    selector->beginDrag(area.topLeft());
    selector->continueDrag(area.bottomRight());
    selector->endDrag();
    ASSERT_TRUE(keepRunning([this] { return flow.panels().session.isShown() || resultView(); }, 10s));
    ASSERT_FALSE(resultView()) << resultView()->fields().message.value_or(QString()).toStdString();
    EXPECT_FALSE(flow.panels().session.panel()->frame().intersects(area)) << "the panel stays out of the movie";

    keepRunning([] { return false; }, 3s);
    pressShortcut(AppAction::record, 23, '5'); // the same shortcut stops it
    ASSERT_TRUE(keepRunning([this] { return delivered.has_value() || resultView(); }, 15s));
    ASSERT_FALSE(resultView()) << resultView()->fields().message.value_or(QString()).toStdString();
    EXPECT_FALSE(flow.recorder());
    EXPECT_FALSE(flow.panels().session.isShown());

    const auto* video = std::get_if<Payload::Video>(&delivered->value());
    ASSERT_NE(video, nullptr) << "handed on as a movie file";
    EXPECT_TRUE(video->ownedByApp);
    const QString movie = video->url.toLocalFile();
    EXPECT_TRUE(QFileInfo(movie).fileName().startsWith(QStringLiteral("Quorvel Recording ")));
    EXPECT_TRUE(movie.endsWith(QStringLiteral(".mp4")));
    EXPECT_EQ(posixMode(movie), 0600);
    const FfmpegVideoProbe probe;
    const std::optional<double> length = probe.duration(movie);
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, 3.0, 0.6);
    EXPECT_EQ(probe.frameAt(movie, 1.0, {4000, 4000}).size(), QSize(320, 240));
    EXPECT_TRUE(movieHasStream(movie, AVMEDIA_TYPE_AUDIO));
}

TEST_F(RealCaptureFlowTest, theWholePageShortcutTakesEveryRowOfAFirefoxPageOnce)
{
    constexpr int rows = 48; // five screens
    QTemporaryDir folder;
    QProcess* browser =
        longpage::openInBrowser(*RealDesktop::shared(), folder, longpage::longPage(rows), QStringLiteral("row20"));
    if (!browser)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed (scripts/deps installs it)";
    const auto endBrowser = qScopeGuard([browser] { RealDesktop::shared()->end(browser); });
    const qint32 processID = qint32(browser->processId());
    ASSERT_TRUE(longpage::waitUntilLaidOut(real->accessibility, desktop.screens(), processID));
    // The browser is the application in front.
    RunningApplication browserApp;
    browserApp.bundleIdentifier = QStringLiteral("org.mozilla.firefox");
    browserApp.localizedName = QStringLiteral("Firefox");
    browserApp.processIdentifier = processID;
    const RunningApplication firefox = desktop.apps().launch(browserApp);
    desktop.apps().bringToFront(firefox.processIdentifier);

    pressShortcut(AppAction::longScreenshot, 22, '6');
    ASSERT_TRUE(pages->panel()) << "the shortcut started the capture";
    ASSERT_TRUE(keepRunning([this] { return delivered.has_value() || resultView(); }, 90s));
    ASSERT_FALSE(resultView()) << resultView()->fields().message.value_or(QString()).toStdString();
    EXPECT_FALSE(pages->wholePageStop());

    QList<QImage> pieces;
    if (const auto* image = std::get_if<Payload::Image>(&delivered->value())) {
        EXPECT_TRUE(image->name.value_or(QString()).startsWith(QStringLiteral("Quorvel Firefox ")));
        pieces = {QImage::fromData(image->png).convertToFormat(QImage::Format_RGB32)};
    } else {
        for (const QUrl& url : std::get<Payload::Files>(delivered->value()).urls)
            pieces.append(QImage(url.toLocalFile()).convertToFormat(QImage::Format_RGB32));
    }
    longpage::expectEveryRowOnce(longpage::joined(pieces), rows);
}

} // namespace
} // namespace quorvel::test
