#pragma once

#include <QSet>

namespace quorvel {

// The window numbers of the application's windows that carry the not-captured
// identifier; only windows the desktop has made are numbered. Main thread.
QSet<quint32> notCapturedWindowIDs();

// The window numbers of the application's visible windows with a title bar. Main thread.
QSet<quint32> visibleTitledWindowIDs();

} // namespace quorvel
