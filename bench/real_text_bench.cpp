// Reading text and covering private details on pictures of the tests' real desktop (2560x1440
// Xvfb, openbox) as a user's screen shows text: a terminal's paragraph of eighteen lines set
// close in its bitmap font beside another terminal, and a whole screen of terminal text.
// The engine reads them as a 1x screen's pictures; the clock runs inside the process.

#include "support/terminal_text.h"

#include "offscreen_bench_main.h"
#include "reading_runs.h"

namespace quorvel::bench {
namespace {

using test::RealDesktop;

// The screens, taken once, with where the paragraph's lines are on the first.
struct RealScreens {
    QImage desktop; // the paragraph's terminal beside another
    QRect paragraph; // the area a user drags over the paragraph
    QImage terminal; // a terminal filling the screen
};

const std::optional<RealScreens>& realScreens()
{
    static const std::optional<RealScreens> screens = []() -> std::optional<RealScreens> {
        RealDesktop* desktop = RealDesktop::shared();
        if (!desktop)
            return std::nullopt;
        static test::TerminalText terminals(*desktop);
        test::X11TestClient x11(desktop->display());
        const QRect screen(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight);
        const std::optional<QRect> lines =
            terminals.show(test::terminalParagraph(), QPoint(40, 60), QStringLiteral("story"));
        if (!lines ||
            !terminals.show(test::terminalListing(), QPoint(lines->right() + 80, 40), QStringLiteral("listing")))
            return std::nullopt;
        RealScreens taken{test::screenPicture(x11, screen), lines->adjusted(-4, -3, 8, 3), {}};
        QStringList screenful;
        while (screenful.size() < 110)
            screenful += test::terminalListing();
        if (!terminals.show(screenful.mid(0, 104), std::nullopt, QStringLiteral("screenful")))
            return std::nullopt;
        taken.terminal = test::screenPicture(x11, screen);
        return taken;
    }();
    return screens;
}

const RealScreens* screensOrSkip(benchmark::State& state)
{
    if (!realScreens())
        state.SkipWithError(
            qPrintable(QStringLiteral("no real desktop or terminal: ") + RealDesktop::unavailableReason()));
    return realScreens() ? &*realScreens() : nullptr;
}

// The paragraph read cold, by engines that the text action loaded while the user dragged.
void readTerminalParagraph(benchmark::State& state)
{
    const RealScreens* screens = screensOrSkip(state);
    if (!screens)
        return;
    TesseractTextRecognizer recognizer(1.0);
    readAreaCold(state, encodePNG(screens->desktop.copy(screens->paragraph)).value(), recognizer);
}

void readTerminalParagraphAfterADrag(benchmark::State& state)
{
    const RealScreens* screens = screensOrSkip(state);
    if (!screens)
        return;
    TesseractTextRecognizer recognizer(1.0);
    afterADrag(
        state, screens->desktop, screens->paragraph, recognizer, areaTextReading,
        [&recognizer](const QByteArray& png, LineReadings& readings) {
            return double(std::get<QString>(readAreaText(recognizer, png, readings)).size());
        },
        "characters");
}

void coverTerminalScreen(benchmark::State& state)
{
    if (const RealScreens* screens = screensOrSkip(state))
        coverCold(state, screens->terminal, 1.0);
}

void coverDesktopScreen(benchmark::State& state)
{
    if (const RealScreens* screens = screensOrSkip(state))
        coverCold(state, screens->desktop, 1.0);
}

BENCHMARK(readTerminalParagraph)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(readTerminalParagraphAfterADrag)->Apply(dragCases);
BENCHMARK(coverTerminalScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(coverDesktopScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
} // namespace quorvel::bench

int main(int argc, char** argv)
{
    return quorvel::runBenchmarksBesideTheDesktop(argc, argv);
}
