#pragma once

#include "support/real_desktop.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

class QTemporaryDir;

namespace quorvel::test {

// Chromium as the tests start it: a throwaway profile in `profileFolder`, no first-run
// pages, and its renderer's accessibility on, without which it shows neither its tabs
// nor its pages over the accessibility bus. With `proxyPort`, every address goes through
// that HTTP proxy on the loopback interface, so a page can stand at any host name;
// `moreSwitches` go before the addresses. Null when Chromium is not installed.
QProcess* startChromium(RealDesktop& desktop, const QString& profileFolder, const QStringList& addresses,
                        std::optional<quint16> proxyPort = std::nullopt, const QStringList& moreSwitches = {});

// Opens `html` (written to a page in `folder`) at `anchor` in a Chromium window of a known
// place and size at the screen's top left, with a profile of its own in `folder`; null when
// Chromium is not installed.
QProcess* openInChromium(RealDesktop& desktop, const QTemporaryDir& folder, const QByteArray& html,
                         const QString& anchor);

} // namespace quorvel::test
