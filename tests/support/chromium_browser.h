#pragma once

#include "support/real_desktop.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::test {

// Chromium as the tests start it: a throwaway profile in `profileFolder`, no first-run
// pages, and its renderer's accessibility on, without which it shows neither its tabs
// nor its pages over the accessibility bus. With `proxyPort`, every address goes through
// that HTTP proxy on the loopback interface, so a page can stand at any host name. Null
// when Chromium is not installed.
QProcess* startChromium(RealDesktop& desktop, const QString& profileFolder, const QStringList& addresses,
                        std::optional<quint16> proxyPort = std::nullopt);

} // namespace quorvel::test
