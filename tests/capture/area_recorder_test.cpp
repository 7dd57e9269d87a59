#include "capture/recording/area_recorder.h"

#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorvel {
namespace {

using Ending = AreaRecorder::Ending;

const ScreenInfo mainScreen{QStringLiteral("main"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 2};
const QRectF area(100, 200, 1000, 601);
const ScreenRecordingError diskFull{QStringLiteral("The disk is full.")};

class AreaRecorderTest : public test::SimDesktopTest {
protected:
    AreaRecorderTest()
    {
        desktop.displays().setScreens({mainScreen});
        desktop.time().setCurrentDateTime(QDateTime(QDate(2026, 12, 15), QTime(8, 56, 18), Qt::UTC));
    }

    std::optional<RecordingFailure> start(RecordingSound sound = RecordingSound::off,
                                          std::optional<QString> microphone = std::nullopt)
    {
        return recorder.start(mainScreen, area, sound, microphone,
                              [this](const Ending& ending) { endings.push_back(ending); });
    }

    // The recorder hands every ending to the main thread's queue.
    void deliver() { QCoreApplication::sendPostedEvents(); }

    QString moviePath() const { return recordings().lastConfiguration().outputPath; }
    sim::SimScreenRecorder& recordings() const { return desktop.screenRecordings(); }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    AreaRecorder recorder{desktop.screenRecorder(), desktop.screens(), preferences, desktop.scheduler()};
    std::vector<Ending> endings;
};

TEST_F(AreaRecorderTest, ConfiguresTheAreaQualityAndFileInTheHandoffsFolder)
{
    preferences.setVideoQuality(VideoQuality::light);
    ASSERT_EQ(start(), std::nullopt);

    const ScreenRecordingConfiguration configuration = recordings().lastConfiguration();
    EXPECT_EQ(configuration.display, mainScreen);
    EXPECT_EQ(configuration.sourceRect, QRectF(100, 99, 1000, 601));
    EXPECT_EQ(configuration.pixelSize, QSize(1280, 768));
    EXPECT_TRUE(configuration.scalesToFit);
    EXPECT_EQ(configuration.framesPerSecond, 15);
    EXPECT_EQ(configuration.queueDepth, 6);
    EXPECT_TRUE(configuration.showsCursor);

    const QFileInfo movie(configuration.outputPath);
    EXPECT_EQ(movie.absolutePath(), QFileInfo(HandoffsFolder::url().toLocalFile()).absoluteFilePath());
    EXPECT_TRUE(movie.fileName().startsWith(QStringLiteral("Recording-2026-12-15T08-56-18Z-")));
    EXPECT_TRUE(movie.fileName().endsWith(QStringLiteral(".mp4")));
    EXPECT_EQ(movie.fileName().size(), QStringLiteral("Recording-2026-12-15T08-56-18Z-123456.mp4").size());
}

TEST_F(AreaRecorderTest, SoundSettingChoosesTheSourceAndNeverOurOwnSound)
{
    struct Row {
        RecordingSound sound;
        std::optional<QString> microphone;
        bool computer;
        bool microphoneOn;
        std::optional<QString> device;
    };
    const QString headset = QStringLiteral("alsa_input.usb-headset");
    for (const Row& row : {Row{RecordingSound::off, headset, false, false, std::nullopt},
                           Row{RecordingSound::computer, headset, true, false, std::nullopt},
                           Row{RecordingSound::microphone, headset, false, true, headset},
                           Row{RecordingSound::microphone, std::nullopt, false, true, std::nullopt}}) {
        ScreenRecordingConfiguration configuration;
        configuration.excludesCurrentProcessAudio = false;
        applyRecordingSound(row.sound, row.microphone, configuration);
        EXPECT_EQ(configuration.capturesAudio, row.computer);
        EXPECT_EQ(configuration.captureMicrophone, row.microphoneOn);
        EXPECT_EQ(configuration.microphoneCaptureDeviceID, row.device);
        EXPECT_TRUE(configuration.excludesCurrentProcessAudio);
    }
}

TEST_F(AreaRecorderTest, StartRefusesWithoutReachingTheDesktopOrTheHandler)
{
    struct Row {
        const char* name;
        QRectF area;
        ScreenInfo screen;
        std::optional<ScreenRecordingError> desktopRefuses;
        RecordingFailure expected;
    };
    const ScreenInfo unplugged{QStringLiteral("gone"), QRectF(1440, 0, 800, 600), QRectF(), 1};
    const ScreenRecordingError busy{QStringLiteral("The screen cannot be read.")};
    for (const Row& row :
         {Row{"narrow", QRectF(0, 0, 15.9, 400), mainScreen, std::nullopt, CaptureError::regionTooSmall},
          Row{"low", QRectF(0, 0, 400, 15), mainScreen, std::nullopt, CaptureError::regionTooSmall},
          Row{"display gone", area, unplugged, std::nullopt, CaptureError::displayUnavailable},
          Row{"desktop refuses", area, mainScreen, busy, busy}}) {
        SCOPED_TRACE(row.name);
        AreaRecorder fresh(desktop.screenRecorder(), desktop.screens(), preferences, desktop.scheduler());
        if (row.desktopRefuses)
            recordings().failNextStart(*row.desktopRefuses);
        bool ended = false;
        EXPECT_EQ(
            fresh.start(row.screen, row.area, RecordingSound::off, std::nullopt, [&](const Ending&) { ended = true; }),
            std::optional<RecordingFailure>(row.expected));
        fresh.stop(false); // after a failed start: nothing
        deliver();
        EXPECT_FALSE(ended);
        EXPECT_FALSE(recordings().isRecording());
        EXPECT_EQ(recordings().stopRequests(), 0);
    }
}

TEST_F(AreaRecorderTest, FinishedRecordingReportsItsMovieOnceOnTheMainQueue)
{
    ASSERT_EQ(start(), std::nullopt);
    recorder.stop(false);
    recorder.stop(true); // stopping has begun: ignored, so nothing is discarded
    EXPECT_TRUE(endings.empty()) << "an ending is delivered on a later turn";
    deliver();

    ASSERT_EQ(endings.size(), 1u);
    const auto* finished = std::get_if<AreaRecorder::Finished>(&endings[0]);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->file.toLocalFile(), moviePath());
    EXPECT_EQ(QFileInfo(moviePath()).size(), 1024);
    EXPECT_EQ(recordings().stopRequests(), 1);
}

// How a running recording ends, step by step, and the one report it gives.
TEST_F(AreaRecorderTest, EndingTable)
{
    enum class Step { stop, discard, finish, outputFails, streamStops, failNextStop };
    enum class Kind { finished, failed, discarded };
    struct Row {
        const char* name;
        qint64 bytes;
        std::vector<Step> steps;
        Kind kind;
        std::optional<RecordingFailure> error;
        bool reportsFile;
        bool fileStays;
        int stopRequests;
    };
    const RecordingFailure full = diskFull;
    const std::vector<Row> rows{
        {"finish", 1024, {Step::stop}, Kind::finished, std::nullopt, true, true, 1},
        {"finish then discard", 1024, {Step::discard}, Kind::discarded, std::nullopt, false, false, 1},
        {"empty movie", 0, {Step::stop}, Kind::failed, CaptureError::emptyRecording, false, true, 1},
        {"empty movie thrown away", 0, {Step::discard}, Kind::discarded, std::nullopt, false, false, 1},
        {"stream stopped then stop", 2048, {Step::streamStops, Step::stop}, Kind::failed, full, true, true, 0},
        {"stream stopped, empty", 0, {Step::streamStops}, Kind::failed, full, false, true, 0},
        {"stop error then finish",
         512,
         {Step::failNextStop, Step::stop, Step::finish},
         Kind::failed,
         full,
         true,
         true,
         1},
        {"stop error while discarding",
         512,
         {Step::failNextStop, Step::discard, Step::finish},
         Kind::discarded,
         std::nullopt,
         false,
         false,
         1},
        {"output fails then stop", 300, {Step::outputFails, Step::stop}, Kind::failed, full, true, true, 0},
        {"stop error then output fails",
         300,
         {Step::failNextStop, Step::stop, Step::outputFails},
         Kind::failed,
         full,
         true,
         true,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim::SimDesktop fresh;
        fresh.displays().setScreens({mainScreen});
        Preferences settings(fresh.defaults(), fresh.appearance());
        auto& scripted = fresh.screenRecordings();
        scripted.setRecordedBytes(row.bytes);
        AreaRecorder recording(fresh.screenRecorder(), fresh.screens(), settings, fresh.scheduler());
        std::vector<Ending> reported;
        ASSERT_EQ(recording.start(mainScreen, area, RecordingSound::off, std::nullopt,
                                  [&](const Ending& ending) { reported.push_back(ending); }),
                  std::nullopt);
        const QString movie = scripted.lastConfiguration().outputPath;
        for (Step step : row.steps) {
            switch (step) {
            case Step::stop:
                recording.stop(false);
                break;
            case Step::discard:
                recording.stop(true);
                break;
            case Step::finish:
                scripted.finishRecording();
                break;
            case Step::outputFails:
                scripted.failRecording(diskFull);
                break;
            case Step::streamStops:
                scripted.stopByItself(diskFull);
                break;
            case Step::failNextStop:
                scripted.failNextStop(diskFull);
                break;
            }
            deliver();
        }

        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(scripted.stopRequests(), row.stopRequests);
        EXPECT_EQ(QFileInfo::exists(movie), row.fileStays);
        std::optional<QUrl> file;
        switch (row.kind) {
        case Kind::finished: {
            const auto* finished = std::get_if<AreaRecorder::Finished>(&reported[0]);
            ASSERT_NE(finished, nullptr);
            file = finished->file;
            break;
        }
        case Kind::discarded:
            EXPECT_TRUE(std::holds_alternative<AreaRecorder::Discarded>(reported[0]));
            break;
        case Kind::failed: {
            const auto* failed = std::get_if<AreaRecorder::Failed>(&reported[0]);
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->error, *row.error);
            file = failed->file;
            break;
        }
        }
        EXPECT_EQ(file.has_value(), row.reportsFile);
        if (file) {
            EXPECT_EQ(file->toLocalFile(), movie);
        }
    }
}

TEST(RecordingErrorTest, MessagesSayWhatWentWrong)
{
    EXPECT_EQ(message(RecordingFailure(CaptureError::emptyRecording)), QStringLiteral("The recording came out empty."));
    EXPECT_EQ(message(RecordingFailure(CaptureError::regionTooSmall)), QStringLiteral("Select a larger area."));
    EXPECT_EQ(message(RecordingFailure(diskFull)), diskFull.description);
}

} // namespace
} // namespace quorvel
