#pragma once

#include "platform/sim/sim_desktop.h"

#include <QList>
#include <chrono>
#include <functional>

namespace quorvel::test {

// A posted key event and the virtual millisecond at which it was posted.
struct TimedKey {
    qint64 ms = 0;
    bool down = false;
    quint32 keyCode = 0;
    quint64 flags = 0;
    bool operator==(const TimedKey&) const = default;
};

// Runs `start`, advances virtual time a millisecond at a time for `span` and records when
// each key event posted from the call on appears; times count from the call.
inline QList<TimedKey> keyTimeline(sim::SimDesktop& desktop, std::chrono::milliseconds span,
                                   const std::function<void()>& start = {})
{
    using Kind = sim::SimEventPoster::Posted::Kind;
    QList<TimedKey> keys;
    qsizetype seen = desktop.syntheticInput().posted().size();
    if (start)
        start();
    const auto collect = [&](qint64 ms) {
        const auto posted = desktop.syntheticInput().posted();
        for (; seen < posted.size(); ++seen) {
            const auto& event = posted[seen];
            if (event.kind == Kind::keyDown || event.kind == Kind::keyUp)
                keys.append({ms, event.kind == Kind::keyDown, event.keyCode, event.flags});
        }
    };
    desktop.time().settle();
    collect(0);
    for (qint64 ms = 1; ms <= span.count(); ++ms) {
        desktop.time().advance(std::chrono::milliseconds(1));
        collect(ms);
    }
    return keys;
}

} // namespace quorvel::test
