#pragma once

#include <QPointF>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel {

// Taps on the input of the whole session: a tap sees the events of the kinds it asks for
// before any application does and, unless it only listens, may swallow them. Callbacks
// run on the main thread, in the order of the events.
class EventTaps {
public:
    using TapId = std::uint64_t;

    enum class EventKind {
        keyDown,
        keyUp,
        flagsChanged, // a modifier key went down or up
        leftMouseDown,
        rightMouseDown,
        otherMouseDown,
        otherMouseUp,
        otherMouseDragged,
        mouseMoved,
        leftMouseDragged,
        leftMouseUp,
        rightMouseUp,
        rightMouseDragged,
        scrollWheel,
    };

    // Where a new tap goes among the taps that already exist.
    enum class Placement { head, tail };

    struct Event {
        EventKind kind = EventKind::keyDown;
        std::uint16_t keyCode = 0; // a virtual key code, for key and flags events
        std::uint64_t flags = 0; // keyFlag bits held with the event
        bool isRepeat = false; // a key down repeated while the key is held
        // For flags events, where the desktop tells: whether the key itself went down. The
        // flags alone cannot say when the other key of the same modifier stays held.
        std::optional<bool> modifierWentDown;
        int buttonNumber = 0; // for mouse events: 0 left, 1 right, 2 and up the others
        QPointF location; // points, origin at the top left of the main screen
        // For key events, when known: what the key types with no modifier but Shift.
        std::optional<QString> characters;
    };

    enum class Verdict { pass, swallow };
    using Callback = std::function<Verdict(const Event&)>;

    struct Options {
        QSet<EventKind> kinds;
        Placement placement = Placement::tail;
        bool listenOnly = true; // a listening tap's verdict is ignored
        // Mouse events of only these button numbers reach the tap; empty: every button's.
        // A desktop that swallows by grabbing buttons needs them named.
        QSet<int> buttonNumbers{};
    };

    virtual ~EventTaps() = default;

    // A new tap, disabled until enabled; none when the desktop does not let this process
    // tap its input.
    virtual std::optional<TapId> createTap(const Options& options, Callback callback) = 0;
    virtual void setEnabled(TapId tap, bool enabled) = 0;
    // Removing a tap that is gone already does nothing.
    virtual void removeTap(TapId tap) = 0;
};

inline size_t qHash(EventTaps::EventKind kind, size_t seed = 0)
{
    return ::qHash(int(kind), seed);
}

} // namespace quorvel
