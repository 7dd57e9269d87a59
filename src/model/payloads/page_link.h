#pragma once

#include "platform/browser_scripting.h"
#include "platform/screens.h"
#include "platform/window_list.h"
#include "platform/workspace.h"

#include <QMutex>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where a text selection came from: the window it was taken in and, in a browser, the
// page open there, so that a saved capture can be credited to that page.
namespace quorvel::PageLink {

// How the page link reads a browser; the application shell hands in delivery's browser
// services.
struct BrowserPageReader {
    std::function<bool(const QString& bundleIdentifier)> canAutomate; // never asks the user
    std::function<BrowserReader::Result(const RunningApplication& browser)> frontPage; // blocks
};

// The address and title of a browser's front tab, fetched in the background while the
// capture goes on. Shared by its holders; safe to read from any thread.
class Pending {
public:
    // Starts fetching the page of the application in front when it is a scriptable
    // browser that already lets this application control it; the user is never asked.
    // None otherwise. Returns at once.
    static std::shared_ptr<Pending> start(const std::optional<RunningApplication>& front,
                                          const BrowserPageReader& browsers);

    qint32 pid() const { return processIdentifier; }
    // Both none until the fetch has found a web page.
    std::optional<QString> url() const;
    std::optional<QString> pageTitle() const;

private:
    explicit Pending(qint32 processIdentifier);
    // The fetch's one write: both together.
    void store(const QString& title, const QString& address);

    const qint32 processIdentifier;
    mutable QMutex lock;
    std::optional<QString> fetchedUrl;
    std::optional<QString> fetchedTitle;
};

// The window a selection was taken in.
struct Shown {
    qint32 pid = -1; // the window's owner
    std::optional<QString> title; // none when the window has no name
    // Stands for the application's front window as a whole, not for a window found by
    // position or number.
    bool front = false;

    bool operator==(const Shown&) const = default;

    // The frontmost ordinary window of another application under `point` (in the
    // desktop's bottom-left-origin points).
    static std::optional<Shown> underPoint(QPointF point, const Screens& screens, const WindowList& windowList,
                                           const Workspace& workspace);
    // The window with this number, when its owner is known.
    static std::optional<Shown> forWindow(quint32 number, const WindowList& windowList);
};

// The name to credit a capture to: the page's host (without "www.") when the pending page
// belongs to the shown window, else the window's application's name.
std::optional<QString> sourceName(const std::optional<Shown>& shown, const std::shared_ptr<const Pending>& pending,
                                  const Workspace& workspace);

// Whether a window shows the page: both titles, trimmed, are there and equal, or the
// window's title is the page's followed by a blank (as browsers add the profile's name).
bool titlesMatch(const std::optional<QString>& windowTitle, const std::optional<QString>& pageTitle);

} // namespace quorvel::PageLink
