#pragma once

#include <QRectF>
#include <QString>

namespace quorvel {

// One window of an application, as its accessibility interface describes it.
struct AppWindow {
    QString title; // exactly as read, never blank
    QRectF frame; // accessibility coordinates: origin at the top left of the main display, y down

    // Exact: equal titles and exactly equal frames (no fuzzy comparison).
    friend bool operator==(const AppWindow& a, const AppWindow& b);

    // Whether `other` is this window again after it moved a little or was read anew:
    // origin, width and height each within 3 points, otherwise equal titles.
    bool isSame(const AppWindow& other) const;
};

} // namespace quorvel
