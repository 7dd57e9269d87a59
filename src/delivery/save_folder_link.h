#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// A saved web page as a file that Linux file managers open in the browser: a freedesktop
// link entry (Type=Link) named by the page's title, or by its address when it has none.
// Every value stays one value on one line, whatever the title or address holds.
QByteArray webLinkEntry(const QString& title, const QString& address);

} // namespace quorvel
