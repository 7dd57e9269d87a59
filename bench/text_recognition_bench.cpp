// Reading the text of a whole screen and of an area, and covering the private details of a
// whole screen, with the real engine on pictures of text drawn as a 1x screen shows it.
// The argument is the screen's scale: 1 enlarges pictures twice before reading, 2 does not.

#include "capture/png_encoding.h"
#include "capture/text/redactor.h"
#include "capture/text/text_recognition.h"
#include "platform/linux/tesseract_text_recognizer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

namespace {

using namespace quorvel;

// Fonts need an application; made once for all benchmarks.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "quorvel_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// Columns of prose at 13 pixels, with a few private details among them.
QImage textPicture(QSize size)
{
    ensureApplication();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const QStringList sentences = {
        QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank."),
        QStringLiteral("Write to jan.kowalski@example.com about the invoice for March."),
        QStringLiteral("Pay with card 4111 1111 1111 1111 or to PL61 1090 1014 0000 0712 1981 2874."),
        QStringLiteral("Set OPENAI_API_KEY=sk-proj-7fG3kLm9QxR2vT8wZ1bN4cY6 in the shell first."),
    };
    const int columnWidth = 620;
    int line = 0;
    for (int left = 20; left + columnWidth <= size.width(); left += columnWidth + 20) {
        for (int baseline = 30; baseline < size.height() - 10; baseline += 20)
            painter.drawText(left, baseline, sentences.at(line++ % sentences.size()));
    }
    return picture;
}

void recognise(benchmark::State& state, QSize size)
{
    const QImage picture = textPicture(size);
    TesseractTextRecognizer recognizer(double(state.range(0)));
    recognizer.warmUp();
    qsizetype lines = 0;
    for (auto _ : state) {
        const auto result = recognizer.recognize(picture, {});
        lines = std::get<QList<RecognizedLine>>(result).size();
    }
    state.counters["lines"] = double(lines);
}

void recogniseWholeScreen(benchmark::State& state)
{
    recognise(state, QSize(2560, 1440));
}

void recogniseArea(benchmark::State& state)
{
    recognise(state, QSize(1200, 400));
}

// Text from an area as the user gets it: the picture's bytes read and laid out, in strips
// side by side, by engines that a text action loaded while the user dragged.
void readArea(benchmark::State& state, QSize size)
{
    const QByteArray png = encodePNG(textPicture(size)).value();
    TesseractTextRecognizer recognizer(double(state.range(0)));
    qsizetype characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareTextReading(recognizer).waitForFinished();
        state.ResumeTiming();
        characters = std::get<QString>(readText(recognizer, png)).size();
    }
    state.counters["characters"] = double(characters);
}

void readOneLine(benchmark::State& state)
{
    readArea(state, QSize(660, 44));
}

void readEighteenLines(benchmark::State& state)
{
    readArea(state, QSize(660, 390));
}

void coverWholeScreen(benchmark::State& state)
{
    const QByteArray png = encodePNG(textPicture(QSize(2560, 1440))).value();
    TesseractTextRecognizer recognizer(double(state.range(0)));
    recognizer.warmUp();
    Redactor redactor(recognizer, [] { return true; });
    int covers = 0;
    for (auto _ : state)
        covers = std::get<CoveredPng>(redactor.hide(png)).covers;
    state.counters["covers"] = covers;
}

// A read takes seconds: a few single runs, of which the median counts.
BENCHMARK(recogniseWholeScreen)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(recogniseArea)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(readOneLine)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(readEighteenLines)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(coverWholeScreen)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

} // namespace
