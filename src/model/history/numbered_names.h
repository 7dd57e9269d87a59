#pragma once

#include <QString>

namespace quorvel {

// The names a file takes when it must never replace another: "shot.png" first, then
// "shot 2.png", "shot 3.png", … An empty extension adds no point.
QString numberedFileName(const QString& baseName, int number, const QString& extension);

// A base name from outside (a picture's own name, a file's name) made safe to join to a
// folder: it cannot reach beyond the folder or hide there, and an empty one becomes
// "Quorvel".
QString baseNameInside(QString name);

} // namespace quorvel
