#pragma once

#include <QIcon>
#include <QString>

namespace quorvel {

// The few symbol images of the tray icon and its menu, drawn here: "stop.circle.fill",
// "mic.fill", "bolt" and "exclamationmark.triangle". A null icon for any other name.
QIcon traySymbol(const QString& name);

} // namespace quorvel
