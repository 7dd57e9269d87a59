#pragma once

#include <QString>

namespace quorvel {

// The application's identifier, as other applications and the single-copy check see it.
inline const QString ownBundleIdentifier = QStringLiteral("app.quorvel.Quorvel");

// Names the application for Qt, so settings and data folders are Quorvel's own.
void applyApplicationIdentity();

} // namespace quorvel
