#pragma once

#include "services/updates/update_types.h"

#include <QDateTime>
#include <QStringList>

namespace quorvel {

class Defaults;

// The short trail of update events that the diagnostics text prints, kept under
// "updates.trail": lines "<UTC moment, whole seconds>Z <event>", oldest first.
namespace updateTrail {

inline const QString key = QStringLiteral("updates.trail");
constexpr qsizetype capacity = 12;

QString line(const QDateTime& moment, const QString& event);
// Appends one line and keeps only the newest `capacity`.
void append(Defaults& defaults, const QDateTime& moment, const QString& event);
QStringList read(const Defaults& defaults);

// "check in the background finished: nothing newer" and the like.
QString checkFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error);
// "found build 142, asked for, panel shown" and the like.
QString updateFound(const QString& versionString, bool userInitiated);

} // namespace updateTrail

} // namespace quorvel
