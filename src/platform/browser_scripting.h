#pragma once

#include "platform/workspace.h"

#include <QString>
#include <optional>

namespace quorvel {

// The kinds of browser whose tabs can be read and switched: two by script, each with its
// own script texts, and those whose tabs are read through the accessibility interface.
enum class BrowserFamily { safari, chromium, accessible };

namespace BrowserReader {

// What reading a browser's front tab gave.
class Result {
public:
    enum class Kind {
        page, // the front tab's title and address
        notAllowed, // the user has not allowed this application to control the browser
        none, // no answer for any other reason
    };

    static Result page(QString title, QString url) { return Result(Kind::page, std::move(title), std::move(url)); }
    static Result notAllowed() { return Result(Kind::notAllowed, {}, {}); }
    static Result none() { return Result(Kind::none, {}, {}); }

    Kind kind() const { return resultKind; }
    // Empty unless the kind is `page`.
    QString title() const { return pageTitle; }
    QString url() const { return pageUrl; }

    bool operator==(const Result&) const = default;

private:
    Result(Kind kind, QString title, QString url)
        : resultKind(kind)
        , pageTitle(std::move(title))
        , pageUrl(std::move(url))
    {
    }

    Kind resultKind;
    QString pageTitle;
    QString pageUrl;
};

} // namespace BrowserReader

// Talks to browsers by script. Every call blocks until the browser has answered; callers
// that must not block run them on the thread pool. Safe to call from any thread.
class BrowserScripting {
public:
    virtual ~BrowserScripting() = default;

    // Runs the front-tab query of `family` against the browser with this bundle identifier
    // and process. Running it may make the system ask the user for the permission.
    virtual BrowserReader::Result frontTab(const QString& bundleIdentifier, qint32 processIdentifier,
                                           BrowserFamily family) = 0;
    // Whether this application may already send scripts to that application; never
    // asks the user. False when the identifier names no possible target.
    virtual bool canAutomate(const QString& bundleIdentifier) = 0;
    // The open tabs of the browser's windows, one line each: the window's number (1 is the
    // front window), a tab character, the tab's number in it from 1, a tab character, its
    // address, a tab character and its title. Private windows are left out. None when the
    // browser did not answer.
    virtual std::optional<QString> tabList(const QString& bundleIdentifier, qint32 processIdentifier,
                                           BrowserFamily family) = 0;
    // Brings that tab to the front of its window and the window to the front of the
    // browser's; false when the browser refused or the tab is gone.
    virtual bool switchTab(const QString& bundleIdentifier, qint32 processIdentifier, BrowserFamily family, int window,
                           int tab) = 0;
    // Whether the tabs of this browser, which takes no scripts, are read through the
    // accessibility interface.
    virtual bool readsTabsOf(const RunningApplication&) { return false; }
};

} // namespace quorvel
