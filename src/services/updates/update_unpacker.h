#pragma once

#include "services/updates/update_types.h"

#include <QString>

#include <optional>

namespace quorvel {

// Unpacks a verified update archive (tar, optionally compressed) into a new folder. Every
// entry is checked before anything is written: only plain files, folders and links that
// stay inside the folder; no absolute paths, no "..", no devices or hard links. Set-user
// and set-group bits are dropped. On any refusal nothing is left behind.
namespace updateUnpacker {

constexpr qint64 maximumUnpackedBytes = qint64(4) << 30;
constexpr int maximumEntries = 100000;

// `destination` must not exist yet; it is made (0700) and filled.
std::optional<UpdateError> unpack(const QString& archivePath, const QString& destination);

} // namespace updateUnpacker

} // namespace quorvel
