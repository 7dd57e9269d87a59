#pragma once

#include "platform/browser_scripting.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

// One tab of a browser, as the browser's script counts it.
struct WebTab {
    int window = 0; // the browser window's number (1 is the front window when listed)
    int tab = 0; // the tab's number in that window, from 1
    QString title;
    QString url;

    bool operator==(const WebTab&) const = default;

    // The family of a browser whose tabs are read by script; none for every other application.
    static std::optional<BrowserFamily> family(const QString& bundleIdentifier);
    // Whether both addresses have a host and the hosts are equal, ignoring case.
    static bool sameHost(const QString& a, const QString& b);
};

} // namespace quorvel
