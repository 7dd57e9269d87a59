// The recording panel and the whole-page panel, each through its model, and pictures of
// both in both looks.

#include "panels/bundled_fonts.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/styled_button.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "review/covering/covering_progress_model.h"
#include "review/covering/covering_view.h"
#include "review/page/long_shot_model.h"
#include "review/page/long_shot_view.h"
#include "review/recording/recording_model.h"
#include "review/recording/recording_view.h"
#include "review/status_symbols.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QLabel>
#include <QTimeZone>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;
using Stage = ScrollingCapture::Stage;
using Kind = Stage::Kind;

QDir screenshotFolder()
{
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    return folder;
}

QString lookName(ColorScheme scheme)
{
    return scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
}

TEST(RecordingPanelTexts, showTheTimeAndTheSoundUntilSaving)
{
    struct Case {
        RecordingSound sound;
        std::optional<QString> microphone;
        double seconds;
        QString time;
        QString badge;
    };
    const QList<Case> cases{
        {RecordingSound::off, std::nullopt, 0, QStringLiteral("0:00"), QStringLiteral("NO AUDIO")},
        {RecordingSound::computer, std::nullopt, 65.4, QStringLiteral("1:05"), QStringLiteral("COMPUTER SOUND")},
        {RecordingSound::microphone, QStringLiteral("Built-in Audio Analog Stereo"), 599.6, QStringLiteral("10:00"),
         QStringLiteral("MIC · Built-in Audio Analog…")},
        {RecordingSound::microphone, QStringLiteral("USB Mic"), -3, QStringLiteral("0:00"),
         QStringLiteral("MIC · USB Mic")},
        {RecordingSound::microphone, std::nullopt, 1.5, QStringLiteral("0:02"), QStringLiteral("MIC ON")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge.toStdString());
        RecordingModel model(c.sound, c.microphone);
        model.setSeconds(c.seconds);
        EXPECT_EQ(model.timeText(), c.time);
        EXPECT_EQ(model.badgeText(), c.badge);
        EXPECT_EQ(model.stopLabel(), QStringLiteral("Stop & send"));
        model.setStopping();
        EXPECT_EQ(model.badgeText(), QStringLiteral("SAVING"));
        EXPECT_EQ(model.stopLabel(), QStringLiteral("Saving…"));
    }
}

TEST(RecordingPanelDot, blinksInHalfOfEachPeriodUnlessStoppingOrStill)
{
    struct Case {
        double t;
        bool stopping;
        bool reduceMotion;
        double opacity;
    };
    const QList<Case> cases{
        {0.0, false, false, 1.0},  {0.59, false, false, 1.0},
        {0.6, false, false, 0.25}, {1.19, false, false, 0.25},
        {1.2, false, false, 1.0},  {0.7, true, false, 1.0},
        {0.7, false, true, 1.0},   {788'000'000.3, false, false, 0.25}, // now-ish: the period count is odd
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_DOUBLE_EQ(recordingDotOpacity(c.t, c.stopping, c.reduceMotion), c.opacity);
    }
}

class StatusPanelTest : public SimDesktopTest {
protected:
    StatusPanelTest() { registerBundledFonts(); }

    std::unique_ptr<FloatingPanel> host(QWidget* view, ColorScheme scheme)
    {
        auto panel = std::make_unique<FloatingPanel>(desktop.screens(), scheme, view);
        panel->placeAtCorner(PanelCorner::bottomRight, false);
        return panel;
    }
};

TEST_F(StatusPanelTest, theRecordingPanelReportsItsButtonsOnceAndBlinksOnlyWhileRecording)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        RecordingModel model(RecordingSound::off, std::nullopt);
        QStringList pressed;
        auto* view = new RecordingView({&model, QString(), [&] { pressed << QStringLiteral("stop"); },
                                        [&] { pressed << QStringLiteral("discard"); }, reduceMotion},
                                       desktop.scheduler());
        const auto panel = host(view, ColorScheme::light);
        EXPECT_EQ(view->readout()->blinks(), !reduceMotion);
        EXPECT_TRUE(view->discardButton()->toolTip() == QStringLiteral("Throw this recording away"));
        // Redrawn every 0.6 seconds on the wall clock: the opacity follows it.
        desktop.time().setCurrentDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 0), QTimeZone::utc()));
        EXPECT_DOUBLE_EQ(view->readout()->dotOpacity(), 1.0);
        desktop.time().advance(600ms);
        EXPECT_DOUBLE_EQ(view->readout()->dotOpacity(), reduceMotion ? 1.0 : 0.25);

        view->stopButton()->click();
        view->stopButton()->click();
        view->discardButton()->click();
        EXPECT_EQ(pressed, QStringList{QStringLiteral("stop")}) << "one press, then both buttons are off";
        EXPECT_FALSE(view->readout()->blinks());
        EXPECT_DOUBLE_EQ(view->readout()->dotOpacity(), 1.0);
    }
}

TEST_F(StatusPanelTest, theWholePagePanelShowsEachStage)
{
    struct Case {
        Stage stage;
        QString line;
        bool running; // spinner, Esc hint and Stop; else the arrow alone
    };
    const QList<Case> cases{
        {{Kind::finding}, QStringLiteral("Finding the page"), true},
        {{Kind::toTop}, QStringLiteral("Going to the top"), true},
        {{Kind::taking, 1}, QStringLiteral("1 screen so far"), true},
        {{Kind::taking, 7}, QStringLiteral("7 screens so far"), true},
        {{Kind::cut, 15}, QStringLiteral("Stopped at 15 screens. The page goes on."), false},
    };
    auto* model = new LongShotModel;
    int stops = 0;
    auto* view = new LongShotView(
        model, [&] { ++stops; }, desktop.scheduler(), ColorScheme::light);
    model->setParent(view);
    const auto panel = host(view, ColorScheme::light);
    panel->follow(model, &LongShotModel::changed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        model->setStage(c.stage);
        settle();
        EXPECT_EQ(view->stageLabel()->text(), c.line);
        EXPECT_EQ(view->spinner()->isVisible(), c.running);
        EXPECT_EQ(view->cutSymbol()->isVisible(), !c.running);
        EXPECT_EQ(view->hints()->isVisible(), c.running);
        EXPECT_EQ(view->stopButton()->isVisible(), c.running);
        EXPECT_LE(panel->frame().width(), 320 + 1) << "the line fits the panel's width";
    }
    model->setStage({Kind::taking, 2});
    view->stopButton()->click();
    EXPECT_EQ(stops, 1);
}

// Pictures for a person to look at: the recording panel recording and saving, the
// whole-page panel taking and cut, the covering panel starting and reading, in both looks.
TEST_F(StatusPanelTest, savesPicturesOfTheStatusPanels)
{
    const QDir folder = screenshotFolder();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const bool saving : {false, true}) {
            RecordingModel model(RecordingSound::microphone, QStringLiteral("USB Microphone"));
            model.setSeconds(65.4);
            auto* view = new RecordingView({&model, QStringLiteral("Or press Ctrl+Shift+5"), {}, {}, false},
                                           desktop.scheduler());
            // The recording panel keeps its light colours whatever the theme; the flow hosts it so.
            const auto panel = host(view, ColorScheme::light);
            if (saving)
                view->discardButton()->click();
            const QImage picture = panel->grab().toImage();
            EXPECT_GE(picture.width(), view->readout()->sizeHint().width() + 16);
            EXPECT_TRUE(picture.save(folder.filePath(
                QStringLiteral("recording_%1_%2.png")
                    .arg(saving ? QStringLiteral("saving") : QStringLiteral("recording"), lookName(scheme)))));
        }
        for (const Stage& stage : {Stage{Kind::taking, 3}, Stage{Kind::cut, 15}}) {
            auto* model = new LongShotModel;
            auto* view = new LongShotView(model, {}, desktop.scheduler(), scheme);
            model->setParent(view);
            model->setStage(stage);
            // The view draws no card of its own; the flow sets it on the panel kit's card.
            const auto panel = host(new PanelChrome(view), scheme);
            const QImage picture = panel->grab().toImage();
            EXPECT_TRUE(picture.save(
                folder.filePath(QStringLiteral("whole_page_%1_%2.png")
                                    .arg(stage.kind == Kind::cut ? QStringLiteral("cut") : QStringLiteral("taking"),
                                         lookName(scheme)))));
        }
        for (const int linesRead : {-1, 7}) {
            auto* model = new CoveringProgressModel;
            auto* view = new CoveringView(model, desktop.scheduler(), scheme);
            model->setParent(view);
            if (linesRead >= 0)
                model->setProgress(linesRead, 18);
            const auto panel = host(new PanelChrome(view), scheme);
            const QImage picture = panel->grab().toImage();
            EXPECT_GE(picture.width(), view->titleLabel()->sizeHint().width() + 16);
            EXPECT_TRUE(picture.save(folder.filePath(
                QStringLiteral("covering_%1_%2.png")
                    .arg(linesRead < 0 ? QStringLiteral("starting") : QStringLiteral("reading"), lookName(scheme)))));
        }
    }
}

} // namespace
} // namespace quorvel::test
