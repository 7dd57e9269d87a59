// From the palette shortcut to the Send list painted with its suggestion, workflows and
// destinations: nine workflows and twenty destinations, on the simulated desktop and Qt's
// offscreen platform. Each run opens the list and renders it whole.

#include "delivery/save_folder.h"
#include "flow/flow_fixture.h"
#include "flow/send_list_session.h"

#include "offscreen_bench_main.h"
#include "repeated_runs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace quorvel;

// The flow the tests use, with the list's session over it.
class Bench final : public test::FlowTest {
public:
    Bench()
    {
        // The usual agent and nineteen other applications the user sends to.
        const QString usual = QStringLiteral("com.openai.chat");
        desktop.apps().launch(usual, QStringLiteral("ChatGPT"));
        QStringList destinations;
        for (int number = 1; number <= 19; ++number) {
            const QString id = QStringLiteral("org.example.agent%1").arg(number);
            desktop.apps().launch(id, QStringLiteral("Agent %1").arg(number));
            destinations.append(id);
        }
        preferences.setExtraAppIDs(destinations);
        desktop.defaults().set(QStringLiteral("lastAgentID"), usual);
        registry.start();
        QList<CustomAction> workflows;
        for (int number = 1; number <= 9; ++number) {
            CustomAction workflow;
            workflow.id = QUuid::createUuid();
            workflow.name = QStringLiteral("Workflow %1").arg(number);
            workflow.place = CustomAction::Place::app(destinations.at(number));
            workflows.append(workflow);
        }
        preferences.setCustomActions(workflows);
    }

    void TestBody() override { }

    // Opens the list and renders it whole; false when it did not open as expected.
    bool openAndPaint()
    {
        session.openSendList();
        FloatingPanel* panel = flow.panels().sendList.panel();
        if (!panel || session.model()->stops().size() < 20)
            return false;
        benchmark::DoNotOptimize(panel->grab());
        return true;
    }

    void close()
    {
        session.closePalette();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    SaveFolder saveFolder{desktop.defaults(), [](const FolderPickerRequest&, auto done) { done(std::nullopt); }};
    SendListSession session{
        flow,
        SendListSession::Services{
            desktop,
            PaletteModel::Services{preferences, desktop.defaults(), registry, targets, concealed, saveFolder, {}}, tips,
            timing, nullptr},
        {}};
};

Bench* bench = nullptr;

void paletteShortcutToPaintedList(benchmark::State& state)
{
    for (auto _ : state) {
        if (!bench->openAndPaint()) {
            state.SkipWithError("the list did not open with its destinations");
            return;
        }
        state.PauseTiming();
        bench->close();
        state.ResumeTiming();
    }
}
BENCHMARK(paletteShortcutToPaintedList)->Apply(repeatedRuns<20>);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv, bench);
}
