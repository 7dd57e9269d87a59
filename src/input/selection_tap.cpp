#include "input/selection_tap.h"

#include "platform/key_codes.h"
#include "platform/screens.h"

namespace quorvel {

namespace {

constexpr std::uint16_t spaceKey = 49;
constexpr std::uint16_t escapeKey = 53;
constexpr std::uint16_t leftOptionKey = 58;
constexpr std::uint16_t rightOptionKey = 61;

} // namespace

SelectionTap::SelectionTap(InputGrab& grabs, const Screens& screens)
    : grabs(grabs)
    , screens(screens)
{
}

SelectionTap::~SelectionTap()
{
    stop();
}

bool SelectionTap::start(Handlers given)
{
    stop();
    grab = grabs.grab(InputGrab::Cursor::crosshair, [this](const EventTaps::Event& event) { return handle(event); });
    if (!grab)
        return false;
    handlers = std::move(given);
    return true;
}

void SelectionTap::stop()
{
    if (grab)
        grabs.release(*grab);
    grab.reset();
    handlers.reset();
}

EventTaps::Verdict SelectionTap::handle(const EventTaps::Event& event)
{
    using Kind = EventTaps::EventKind;
    if (!handlers)
        return EventTaps::Verdict::pass;
    // Copied: a handler may stop the tap.
    const Handlers call = *handlers;
    const QPointF point = flipped(event.location, screens.mainScreen().frame.height());
    const auto run = [](const auto& handler, auto... arguments) {
        if (handler)
            handler(arguments...);
    };
    switch (event.kind) {
    case Kind::mouseMoved:
        run(call.moved, point);
        return EventTaps::Verdict::pass; // the pointer moves over the application too
    case Kind::leftMouseDown:
        run(call.down, point);
        break;
    case Kind::leftMouseDragged:
        run(call.dragged, point);
        break;
    case Kind::leftMouseUp:
        // The drag ends where the button went up, whatever motion was told before.
        run(call.dragged, point);
        run(call.up);
        break;
    case Kind::rightMouseDown:
        run(call.cancel);
        break;
    case Kind::keyDown:
        if (event.keyCode == spaceKey && !event.isRepeat)
            run(call.spaceDown);
        else if (event.keyCode == escapeKey)
            run(call.cancel);
        break;
    case Kind::keyUp:
        if (event.keyCode == spaceKey)
            run(call.spaceUp);
        break;
    case Kind::flagsChanged:
        if (event.keyCode != leftOptionKey && event.keyCode != rightOptionKey)
            return EventTaps::Verdict::pass;
        run(call.option, (event.flags & keyFlag::option) != 0);
        break;
    default:
        break;
    }
    return EventTaps::Verdict::swallow;
}

} // namespace quorvel
