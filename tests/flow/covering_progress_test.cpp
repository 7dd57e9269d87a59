#include "capture/png_encoding.h"
#include "flow/capture_covering.h"
#include "flow_fixture.h"
#include "panels/panel/floating_panel.h"
#include "review/covering/covering_view.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QPromise>
#include <QWaitCondition>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// Reads nothing until the test lets it: a covering that takes as long as the test wants.
class HeldRecognizer final : public TextRecognizer {
public:
    std::optional<QString> failure;

    TextRecognitionResult recognize(const QImage&, const TextRecognitionOptions&) override
    {
        QMutexLocker locker(&mutex);
        while (!released)
            let.wait(&mutex);
        if (failure)
            return TextRecognitionError{*failure};
        return QList<RecognizedLine>();
    }
    void warmUp() override { }
    void warmUpReaders(int) override { }

    void release()
    {
        const QMutexLocker locker(&mutex);
        released = true;
        let.wakeAll();
    }

private:
    QMutex mutex;
    QWaitCondition let;
    bool released = false;
};

class CoveringProgressTest : public FlowTest {
protected:
    // The covering panel's view while it is shown.
    CoveringView* shownView() const
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* panel = qobject_cast<FloatingPanel*>(window);
            if (panel && panel->isVisible()) {
                if (auto* view = panel->findChild<CoveringView*>())
                    return view;
            }
        }
        return nullptr;
    }

    static bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    static Payload screenshot()
    {
        QImage picture(200, 60, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(20, 20, qRgb(0, 0, 0));
        return Payload(Payload::Image{encodePNG(picture).value(), QSizeF(200, 60), QStringLiteral("Shot")});
    }

    QObject owner;
};

TEST_F(CoveringProgressTest, aSlowCoveringShowsItsPanelAfterAMomentAndClosesItWhateverItsOutcome)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the covering fails" : "the covering succeeds");
        HeldRecognizer recognizer;
        if (fails)
            recognizer.failure = QStringLiteral("The engine broke.");
        Redactor covering{recognizer, desktop.scheduler(), [] { return true; }};
        std::optional<Payload> sent;
        coverCapture({covering, desktop, preferences}, &owner, &flow, screenshot(),
                     [&sent](const Payload& payload) { sent = payload; });

        advance(CoveringProgress::moment - 1ms);
        EXPECT_FALSE(shownView()) << "a covering that ends at once shows nothing";
        advance(1ms);
        CoveringView* view = shownView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Covering private details"));

        recognizer.release();
        ASSERT_TRUE(waitUntil([&] { return sent || flow.panels().result.isShown(); }));
        dropClosedPanels();
        EXPECT_FALSE(shownView());
        EXPECT_EQ(sent.has_value(), !fails);
        if (fails) {
            ASSERT_TRUE(resultView());
            EXPECT_EQ(resultView()->fields().title, QStringLiteral("Capture failed"));
            flow.closeResult();
        }
        EXPECT_TRUE(owner.findChildren<CoveringProgress*>().isEmpty()) << "the progress goes with its covering";
    }
}

TEST_F(CoveringProgressTest, showsTheLinesReadAndNothingForACoveringThatEndsWithinTheMoment)
{
    QPromise<Redaction> slow;
    slow.start();
    new CoveringProgress(slow.future(), desktop, preferences, &owner);
    advance(CoveringProgress::moment);
    CoveringView* view = shownView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->progressLabel()->text(), QStringLiteral("Reading the picture"));
    slow.setProgressRange(0, 70);
    slow.setProgressValue(12);
    ASSERT_TRUE(waitUntil([&] { return view->progressLabel()->text() == QStringLiteral("12 of 70 lines read"); }));
    slow.addResult(Redaction::unchanged(screenshot()));
    slow.finish();
    ASSERT_TRUE(waitUntil([&] { return owner.findChildren<CoveringProgress*>().isEmpty() || !shownView(); }));
    dropClosedPanels();
    EXPECT_FALSE(shownView());

    QPromise<Redaction> quick;
    quick.start();
    new CoveringProgress(quick.future(), desktop, preferences, &owner);
    quick.addResult(Redaction::unchanged(screenshot()));
    quick.finish();
    QCoreApplication::processEvents();
    advance(CoveringProgress::moment * 2);
    EXPECT_FALSE(shownView());
    dropClosedPanels();
    EXPECT_TRUE(owner.findChildren<CoveringProgress*>().isEmpty());
}

} // namespace
} // namespace quorvel::test
