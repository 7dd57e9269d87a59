#include "capture/text/area_read_ahead.h"

#include <QMutexLocker>

namespace quorvel {

AreaTextReadAhead::AreaTextReadAhead(TextRecognizer& recognizer, AreaPicture picture, AheadReading reading)
    : recognizer(recognizer)
    , picture(std::move(picture))
    , reading(std::move(reading))
{
    worker.setMaxThreadCount(1);
}

AreaTextReadAhead::~AreaTextReadAhead()
{
    stop();
    worker.waitForDone();
}

void AreaTextReadAhead::follow(const QRectF& area, const ScreenInfo& screen)
{
    const QMutexLocker locker(&state->lock);
    if (state->stopped)
        return;
    state->next = Selection{area, screen};
    ++state->generation;
    if (state->running)
        return;
    state->running = true;
    worker.start([&recognizer = recognizer, &picture = picture, state = state, reading = reading] {
        readLatest(recognizer, picture, *state, reading);
    });
}

void AreaTextReadAhead::stop()
{
    const QMutexLocker locker(&state->lock);
    state->stopped = true;
    state->next.reset();
    ++state->generation;
}

void AreaTextReadAhead::readLatest(TextRecognizer& recognizer, const AreaPicture& picture, State& state,
                                   const AheadReading& reading)
{
    for (;;) {
        std::optional<Selection> selection;
        quint64 generation = 0;
        {
            const QMutexLocker locker(&state.lock);
            selection = std::exchange(state.next, std::nullopt);
            generation = state.generation;
            if (!selection) {
                state.running = false;
                return;
            }
        }
        const std::optional<QImage> area = picture(selection->area, selection->screen);
        if (!area)
            continue;
        // The same rows as far right as the screen goes: a line that runs on past the area's
        // edge is read as it will be once the area reaches past it.
        QRectF reaching = selection->area;
        reaching.setRight(std::max(reaching.right(), selection->screen.frame.right()));
        const std::optional<QImage> wide = picture(reaching, selection->screen);
        readLinesAhead(recognizer, wide.value_or(*area), area->width(), reading.options, reading.limits,
                       *reading.readings, [&state, generation] {
                           const QMutexLocker locker(&state.lock);
                           return state.generation != generation;
                       });
    }
}

} // namespace quorvel
