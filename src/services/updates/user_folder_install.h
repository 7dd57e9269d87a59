#pragma once

#include "services/updates/update_types.h"

#include <QString>

#include <optional>

namespace quorvel {

// A copy of Quorvel that the user installed into a folder of their own:
//   <root>/versions/<build>/   one whole copy per version
//   <root>/current            a link to the version that runs
// An update is unpacked beside the others and the link is swapped in one rename, so a
// start sees the old version or the new one, never half of each; the previous version
// stays for going back.
namespace userFolderInstall {

inline const QString executableName = QStringLiteral("quorvel");
// Each version says which build it is: "build=<number>".
inline const QString buildInfoName = QStringLiteral("build-info");

// The root of the user-folder copy that `executablePath` belongs to, or none when it was
// installed some other way.
std::optional<QString> rootOf(const QString& executablePath);

// A fresh folder under the root to unpack into, on the same file system as the versions.
QString stagingFolder(const QString& root, qint64 build);

// Whether the unpacked version at `staged` is build `build` and holds its program.
std::optional<UpdateError> checkStaged(const QString& staged, qint64 build);

// Checks the staged version again, moves it into place and swaps the link. The staged
// folder is gone afterwards, whatever the outcome.
std::optional<UpdateError> install(const QString& root, const QString& staged, qint64 build);

// The program the link points at now.
QString currentExecutable(const QString& root);
// The folder of the version that runs now, relative to the root ("versions/142").
QString currentVersion(const QString& root);

} // namespace userFolderInstall

} // namespace quorvel
