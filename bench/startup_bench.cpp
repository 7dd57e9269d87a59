// Start-up of the tray application on a real desktop (Xvfb, window manager, session bus,
// tray host), beside another tray daemon started the same way: the time from the start
// until the tray icon is shown and every default shortcut is registered, and the resident
// memory once it has idled, of a start after the setup was done and of a first start, which
// opens the setup window. Further runs count how often the idle tray wakes, and the setup
// window and the main window, left alone.

#include "app/quorvel_session.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

constexpr auto idleBeforeMeasuring = 3s;

// The default shortcuts: the area screenshot, the Send list and the marked-up area.
const QList<GrabbedChord> defaultShortcuts{
    {XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT},
    {XKB_KEY_1, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT},
    {XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1},
};

RealDesktop* desktopOrSkip(benchmark::State& state)
{
    RealDesktop* desktop = RealDesktop::shared();
    if (!desktop)
        state.SkipWithError(qPrintable(QStringLiteral("no real desktop: ") + RealDesktop::unavailableReason()));
    else if (!TrayApplicationRun::startTrayHost(*desktop))
        state.SkipWithError("no tray host (trayer)");
    return desktop && !state.error_occurred() ? desktop : nullptr;
}

// What the application starts with: the setup done, or nothing at all (a first start).
enum class Setup { done, notDone };

void prepare(TrayApplicationRun& run, Setup setup)
{
    if (setup == Setup::done)
        run.writeSettings({{QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}});
}

// One start per iteration: timed to the icon in the tray and the shortcuts registered.
void startUp(benchmark::State& state, const QString& program, const QList<GrabbedChord>& shortcuts,
             Setup setup = Setup::notDone)
{
    RealDesktop* desktop = desktopOrSkip(state);
    if (!desktop)
        return;
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFile::exists(program)) {
        state.SkipWithError(qPrintable(program + QStringLiteral(" is not installed")));
        return;
    }
    for (auto _ : state) {
        TrayApplicationRun run(*desktop);
        prepare(run, setup);
        QElapsedTimer clock;
        clock.start();
        run.start(program);
        const bool ready = RealDesktop::waitUntil(
            [&] {
                return run.trayIcon() &&
                    std::all_of(shortcuts.begin(), shortcuts.end(),
                                [&](const GrabbedChord& chord) { return run.isGrabbed(chord); });
            },
            20s);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!ready) {
            state.SkipWithError("the icon or a shortcut never appeared");
            break;
        }
        RealDesktop::waitUntil([] { return false; }, idleBeforeMeasuring);
        state.counters["idle_rss_kB"] = double(run.residentKilobytes().value_or(0));
    }
}

void quorvelStartUp(benchmark::State& state)
{
    startUp(state, QStringLiteral(QUORVEL_BINARY), defaultShortcuts, Setup::done);
}

// The first start opens the setup window besides the tray.
void quorvelFirstStartUp(benchmark::State& state)
{
    startUp(state, QStringLiteral(QUORVEL_BINARY), defaultShortcuts, Setup::notDone);
}

// Its shortcuts belong to the desktop's settings, not to the daemon: only its icon counts.
void flameshotStartUp(benchmark::State& state)
{
    startUp(state, QStringLiteral("flameshot"), {});
}

// Wake-ups of the idle process: the voluntary context switches of all its threads over
// `window`, after it has settled, per minute.
// What is open while the wake-ups are counted: the tray alone, the setup window of a first
// start, or the main window, which a second start opens.
enum class Shown { tray, setupWindow, mainWindow };

void idleWakeUps(benchmark::State& state, Shown shown)
{
    RealDesktop* desktop = desktopOrSkip(state);
    if (!desktop)
        return;
    // By thread: threads that end in between are left out, new ones count from nothing.
    const auto switches = [](qint64 pid) {
        QHash<QString, qint64> byThread;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task + QStringLiteral("/status")));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:"))
                    byThread.insert(task, line.mid(24).trimmed().toLongLong());
        }
        return byThread;
    };
    constexpr auto window = 60s;
    for (auto _ : state) {
        TrayApplicationRun run(*desktop);
        prepare(run, shown == Shown::setupWindow ? Setup::notDone : Setup::done);
        run.start(QStringLiteral(QUORVEL_BINARY));
        RealDesktop::waitUntil([&] { return run.trayIcon().has_value(); }, 20s);
        if (shown == Shown::mainWindow) {
            QProcess secondStart;
            secondStart.setProcessEnvironment(run.environment());
            secondStart.start(QStringLiteral(QUORVEL_BINARY));
            secondStart.waitForFinished(10000);
            if (!RealDesktop::waitUntil([&] { return run.windowTitled(QStringLiteral("Quorvel")).has_value(); }, 10s)) {
                state.SkipWithError("the main window never showed");
                break;
            }
        }
        // Past the warm-up and whatever start-up left to do.
        RealDesktop::waitUntil([] { return false; }, 5s);
        const auto before = switches(run.process()->processId());
        RealDesktop::waitUntil([] { return false; }, window);
        const auto after = switches(run.process()->processId());
        qint64 wakeUps = 0;
        for (auto thread = after.begin(); thread != after.end(); ++thread)
            wakeUps += thread.value() - before.value(thread.key(), 0);
        state.counters["wake_ups_per_minute"] = double(wakeUps) * 60.0 / double(window.count());
        state.counters["idle_rss_kB"] = double(run.residentKilobytes().value_or(0));
    }
}

// The tray alone, the setup done.
void quorvelIdleWakeUps(benchmark::State& state)
{
    idleWakeUps(state, Shown::tray);
}

// The setup window of a first start, left open at its first step.
void quorvelSetupWindowWakeUps(benchmark::State& state)
{
    idleWakeUps(state, Shown::setupWindow);
}

// The main window on its Home page, left alone.
void quorvelMainWindowWakeUps(benchmark::State& state)
{
    idleWakeUps(state, Shown::mainWindow);
}

} // namespace

BENCHMARK(quorvelStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(quorvelFirstStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(flameshotStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(quorvelIdleWakeUps)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(quorvelSetupWindowWakeUps)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(quorvelMainWindowWakeUps)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace quorvel::test

int main(int argc, char** argv)
{
    return quorvel::runBenchmarksBesideTheDesktop(argc, argv);
}
