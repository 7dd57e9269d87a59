#include "capture/text/area_read_ahead.h"

#include <QMutexLocker>

#include <cmath>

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
}

namespace {

// The edges of the picture of `area` (y up) that lie elsewhere in `newer`.
Qt::Edges movedEdges(const QRectF& area, const QRectF& newer)
{
    Qt::Edges moved;
    moved.setFlag(Qt::TopEdge, area.bottom() != newer.bottom());
    moved.setFlag(Qt::BottomEdge, area.top() != newer.top());
    moved.setFlag(Qt::LeftEdge, area.left() != newer.left());
    moved.setFlag(Qt::RightEdge, area.right() != newer.right());
    return moved;
}

} // namespace

bool AreaTextReadAhead::stillWanted(State& state, const Selection& selection, Qt::Edges meets)
{
    const QMutexLocker locker(&state.lock);
    if (state.stopped)
        return false;
    if (!state.next)
        return true;
    if (state.next->screen.frame != selection.screen.frame)
        return false;
    return !(movedEdges(selection.area, state.next->area) & meets);
}

void AreaTextReadAhead::readLatest(TextRecognizer& recognizer, const AreaPicture& picture, State& state,
                                   const AheadReading& reading)
{
    for (;;) {
        std::optional<Selection> selection;
        {
            const QMutexLocker locker(&state.lock);
            selection = std::exchange(state.next, std::nullopt);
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
        // A picture scaled down to a longest side changes with every edge of the area.
        const bool scaled = std::abs(area->width() - selection->area.width() * selection->screen.scale) > 2;
        readLinesAhead(recognizer, wide.value_or(*area), area->width(), reading.options, reading.limits,
                       *reading.readings, [&state, &selection, scaled](Qt::Edges meets) {
                           return stillWanted(state, *selection, scaled ? everyEdge : meets);
                       });
    }
}

} // namespace quorvel
