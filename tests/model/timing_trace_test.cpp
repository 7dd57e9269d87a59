#include "model/timing_trace.h"
#include "platform/log.h"
#include "support/sim_desktop_test.h"

#include <QThread>

#include <memory>
#include <vector>

namespace quorvel::test {
namespace {

class TimingTest : public SimDesktopTest {
protected:
    Timing timing{desktop.scheduler()};

    void SetUp() override { LogStore::process().clear(); }

    static QStringList lines()
    {
        QStringList texts;
        for (const LogEntry& entry : LogStore::process().entries({}, QStringLiteral("app.quorvel.timing")))
            texts.append(entry.text);
        return texts;
    }
};

TEST_F(TimingTest, marksCountFromTheLastStartAndAreReadBackFromTheLog)
{
    using namespace std::chrono;
    advance(5s); // the desktop has been up a while before the trace is first used
    timing.markOverlayUp();
    advance(153ms);
    timing.markOverlayUp();
    timing.start(QStringLiteral("screenshot shortcut"));
    timing.markSelectionDone();
    advance(2400us);
    timing.markScreenPictureReady();
    advance(200us);
    timing.markPngEncoded(); // 2.6 ms
    timing.start(QStringLiteral("send list shortcut"));
    advance(2500us);
    timing.markSendListShown(); // a half is rounded as printf rounds it: to even
    advance(10min);
    timing.markToast();

    EXPECT_EQ(lines(),
              (QStringList{
                  QStringLiteral("+0 ms overlay up"),
                  QStringLiteral("+153 ms overlay up"),
                  QStringLiteral("+0 ms screenshot shortcut"),
                  QStringLiteral("+0 ms selection done"),
                  QStringLiteral("+2 ms screen picture ready"),
                  QStringLiteral("+3 ms png encoded"),
                  QStringLiteral("+0 ms send list shortcut"),
                  QStringLiteral("+2 ms send list shown"),
                  QStringLiteral("+600002 ms toast"),
              }));
}

TEST_F(TimingTest, everyStepOfASendHasItsLabel)
{
    timing.start(QStringLiteral("screenshot shortcut"));
    timing.markCaptured(1023);
    timing.markCaptured(2 * 1024 + 1023);
    timing.markCaptured(0);
    timing.markDeliver(QStringLiteral("Screenshot"));
    timing.markAskedToActivate();
    timing.markFront(true);
    timing.markFront(false);
    timing.markKeysUp();
    timing.markHeld(0x100108);
    timing.markFocusReady();
    timing.markMessageBox(QStringLiteral("userField"));
    timing.markPressedCmdV();
    timing.markToast();

    EXPECT_EQ(lines(),
              (QStringList{
                  QStringLiteral("+0 ms screenshot shortcut"),
                  QStringLiteral("+0 ms captured, 0 KB"),
                  QStringLiteral("+0 ms captured, 2 KB"),
                  QStringLiteral("+0 ms captured, 0 KB"),
                  QStringLiteral("+0 ms deliver Screenshot"),
                  QStringLiteral("+0 ms asked to activate"),
                  QStringLiteral("+0 ms front true"),
                  QStringLiteral("+0 ms front false"),
                  QStringLiteral("+0 ms keys up, waiting for focus"),
                  QStringLiteral("+0 ms held 1048840"),
                  QStringLiteral("+0 ms focus ready"),
                  QStringLiteral("+0 ms message box userField"),
                  QStringLiteral("+0 ms pressed cmd-v"),
                  QStringLiteral("+0 ms toast"),
              }));
}

TEST_F(TimingTest, capturesMarkFromTheirOwnThreads)
{
    timing.start(QStringLiteral("screenshot shortcut"));
    advance(std::chrono::milliseconds(40));
    std::vector<std::unique_ptr<QThread>> captures;
    for (int task = 0; task < 4; ++task) {
        captures.emplace_back(QThread::create([this] {
            for (int i = 0; i < 50; ++i)
                timing.markPngEncoded();
        }));
        captures.back()->start();
    }
    for (auto& capture : captures)
        capture->wait();

    const QStringList written = lines();
    EXPECT_EQ(written.size(), 1 + 4 * 50);
    EXPECT_EQ(written.count(QStringLiteral("+40 ms png encoded")), 4 * 50);
}

TEST_F(TimingTest, aLabelIsWrittenAsItIsWithoutFormatting)
{
    timing.start(QStringLiteral("%s %1 100%"));
    timing.markDeliver(QStringLiteral("%n%n"));

    EXPECT_EQ(lines(), (QStringList{QStringLiteral("+0 ms %s %1 100%"), QStringLiteral("+0 ms deliver %n%n")}));
}

} // namespace
} // namespace quorvel::test
