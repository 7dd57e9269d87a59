#pragma once

#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/linux/x11/x11_window_raiser.h"
#include "platform/linux/x11/xtest_event_poster.h"

namespace quorvel::test {

// The real window list, accessibility bus and synthetic input of an X display, wired
// together as the application wires them.
struct RealAccessibility {
    explicit RealAccessibility(const QByteArray& display)
        : windowList(display)
        , raiser(display)
        , accessibility(windowList, [this](quint32 window) { return raiser.raise(window); })
        , poster(display)
    {
    }

    X11WindowList windowList;
    X11WindowRaiser raiser;
    AtspiAccessibility accessibility;
    XTestEventPoster poster;
};

} // namespace quorvel::test
