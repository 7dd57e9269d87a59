#pragma once

#include "platform/event_poster.h"
#include "platform/scheduler.h"

#include <functional>

namespace quorvel {

// The keys that deliveries press, by position (key_codes.h).
namespace strokeKey {
inline constexpr quint32 command = 55;
inline constexpr quint32 shift = 56;
inline constexpr quint32 v = 9;
inline constexpr quint32 c = 8;
inline constexpr quint32 z = 6;
inline constexpr quint32 returnKey = 36;
inline constexpr quint32 space = 49;
} // namespace strokeKey

// A key and the modifiers held with it.
struct Chord {
    quint32 keyCode = 0;
    quint64 flags = 0;
    bool operator==(const Chord&) const = default;
};

// The chords follow the target: a terminal takes Ctrl+Shift+V and Ctrl+Shift+C, since
// Ctrl+C there would interrupt the program that runs in it.
Chord pasteChord(bool intoTerminal);
Chord copyChord(bool fromTerminal);

// One key-down and at once its key-up, both with `flags`. A key that cannot be posted is
// skipped: the sequence it belongs to goes on.
void postKeyStroke(EventPoster& poster, quint32 keyCode, quint64 flags);

// Timed key sequences that deliveries press into other applications. Main thread.
class KeyStrokes {
public:
    KeyStrokes(EventPoster& poster, Scheduler& scheduler);

    // Whether a chord under way is still wanted; a sequence that is no longer wanted
    // presses nothing more than the releases that leave the keyboard as it was.
    using StillWanted = std::function<bool()>;

    // Command goes down, 20 ms later the chord's key, 30 ms later its release and 20 ms later
    // Command's release with no flags left; then `done`. Shift, for a terminal, goes down
    // and up with Command. When `wanted` says no before the chord's key goes down, the
    // modifiers are let go at once instead.
    void pressChord(const Chord& chord, std::function<void()> done, StillWanted wanted = {});
    void pressPaste(bool intoTerminal, std::function<void()> done, StillWanted wanted = {});

    void pressReturn() { postKeyStroke(poster, strokeKey::returnKey, 0); }
    // Separates items pasted one after another onto a command line.
    void pressSpace() { postKeyStroke(poster, strokeKey::space, 0); }

    // `count` presses of Ctrl+Z, 80 ms apart, then `done` with true. Undo never goes into a
    // terminal, where Ctrl+Z suspends the running program: nothing is pressed and `done`
    // gets false.
    void undoPastes(int count, bool intoTerminal, std::function<void(bool)> done);

private:
    EventPoster& poster;
    Scheduler& scheduler;
};

} // namespace quorvel
