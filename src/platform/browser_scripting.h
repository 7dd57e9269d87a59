#pragma once

#include <QString>

namespace quorvel {

// The two kinds of browser whose tabs can be read and switched by script; each takes
// its own script texts.
enum class BrowserFamily { safari, chromium };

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

    // Runs the front-tab query of `family` against the browser with this bundle
    // identifier. Running it may make the system ask the user for the permission.
    virtual BrowserReader::Result frontTab(const QString& bundleIdentifier, BrowserFamily family) = 0;
    // Whether this application may already send scripts to that application; never
    // asks the user. False when the identifier names no possible target.
    virtual bool canAutomate(const QString& bundleIdentifier) = 0;
};

} // namespace quorvel
