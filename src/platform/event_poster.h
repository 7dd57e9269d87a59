#pragma once

#include <QPointF>

namespace quorvel {

// Synthetic input posted to whatever application is under the pointer, as if the user
// gave it. Points are global, origin at the top left of the main screen, y down.
class EventPoster {
public:
    virtual ~EventPoster() = default;

    // Puts the pointer at `point` and lets the application under it see it arrive.
    virtual void movePointer(QPointF point) = 0;
    // Turns the scroll wheel by `clicks` notches at `point`: positive towards the top of
    // the page, negative towards its end. How far one notch scrolls is the application's
    // choice.
    virtual void postScrollWheel(int clicks, QPointF point) = 0;
};

} // namespace quorvel
