#pragma once

#include <QRectF>
#include <QString>

namespace quorvel {

// One window of an application as the accessibility interface shows it. The frame is in
// the accessibility convention: origin at the top left of the main display, y down.
struct AppWindow {
    QString title; // never blank
    QRectF frame;

    // Exact: equal titles and exactly equal frames.
    bool operator==(const AppWindow&) const = default;
};

// Whether two descriptions mean the same window, allowing for a window that moved or
// resized slightly: origin and size each within 3 points, else equal titles.
bool isSameWindow(const AppWindow& first, const AppWindow& second);

// One tab of a browser window.
struct WebTab {
    int window = 0; // the browser's window number
    int tab = 0;    // the tab's number in that window
    QString title;
    QString url;

    bool operator==(const WebTab&) const = default;
};

} // namespace quorvel
