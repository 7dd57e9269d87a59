#include "delivery/key_strokes.h"

#include "platform/key_codes.h"
#include "platform/log.h"

#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

Chord pasteChord(bool intoTerminal)
{
    return {strokeKey::v, keyFlag::command | (intoTerminal ? keyFlag::shift : 0)};
}

Chord copyChord(bool fromTerminal)
{
    return {strokeKey::c, keyFlag::command | (fromTerminal ? keyFlag::shift : 0)};
}

void postKeyStroke(EventPoster& poster, quint32 keyCode, quint64 flags)
{
    poster.postKeyEvent(keyCode, true, flags);
    poster.postKeyEvent(keyCode, false, flags);
}

KeyStrokes::KeyStrokes(EventPoster& poster, Scheduler& scheduler)
    : poster(poster)
    , scheduler(scheduler)
{
}

void KeyStrokes::pressChord(const Chord& chord, std::function<void()> done, StillWanted wanted)
{
    const bool withShift = chord.flags & keyFlag::shift;
    const auto releaseModifiers = [this, withShift, done] {
        if (withShift)
            poster.postKeyEvent(strokeKey::shift, false, keyFlag::command);
        poster.postKeyEvent(strokeKey::command, false, 0);
        if (done)
            done();
    };
    poster.postKeyEvent(strokeKey::command, true, keyFlag::command);
    if (withShift)
        poster.postKeyEvent(strokeKey::shift, true, chord.flags);
    scheduler.after(20ms, [this, chord, releaseModifiers, wanted = std::move(wanted)] {
        if (wanted && !wanted())
            return releaseModifiers();
        poster.postKeyEvent(chord.keyCode, true, chord.flags);
        scheduler.after(30ms, [this, chord, releaseModifiers] {
            poster.postKeyEvent(chord.keyCode, false, chord.flags);
            scheduler.after(20ms, releaseModifiers);
        });
    });
}

void KeyStrokes::pressPaste(bool intoTerminal, std::function<void()> done, StillWanted wanted)
{
    qCInfo(logHandoff) << (intoTerminal ? "pressing Ctrl+Shift+V" : "pressing Ctrl+V");
    pressChord(pasteChord(intoTerminal), std::move(done), std::move(wanted));
}

void KeyStrokes::undoPastes(int count, bool intoTerminal, std::function<void(bool)> done)
{
    if (intoTerminal) {
        done(false);
        return;
    }
    if (count < 1) {
        done(true);
        return;
    }
    postKeyStroke(poster, strokeKey::z, keyFlag::command);
    scheduler.after(80ms,
                    [this, count, done = std::move(done)]() mutable { undoPastes(count - 1, false, std::move(done)); });
}

} // namespace quorvel
