#pragma once

#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace quorvel::test {

// Eighteen lines of prose, as a terminal shows a paragraph of a man page or a log.
QStringList terminalParagraph();
// Lines of a listing with private details among them: addresses, a card, a key.
QStringList terminalListing();

// What the X server shows in `area` of the screen.
QImage screenPicture(X11TestClient& x11, QRect area);

// Terminals on the real desktop showing text as a user's screen shows it: tightly set lines
// of a bitmap font beside other windows. Each terminal is ended with the desktop.
class TerminalText {
public:
    explicit TerminalText(RealDesktop& desktop);

    // Shows `lines` in a terminal whose frame's top-left corner is at `at` (or that fills the
    // screen when `at` is none), its cursor hidden; returns where the lines' ink is on
    // screen once it shows, or none.
    std::optional<QRect> show(const QStringList& lines, std::optional<QPoint> at, const QString& title);

private:
    RealDesktop& desktop;
    X11TestClient x11;
    QTemporaryDir folder;
};

} // namespace quorvel::test
