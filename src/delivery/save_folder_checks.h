#pragma once

#include <QString>

namespace quorvel {

// Whether `path` is a Trash or lies in one: the user's own ($XDG_DATA_HOME/Trash), a
// volume's ".Trash-<uid>" or ".Trash/<uid>". Symbolic links count where they lead.
bool isInsideTrash(const QString& path);

// Whether captures can be saved into the folder at `path`: it exists, is a folder, this
// process may make files in it, and it is not in a Trash.
bool isUsableSaveFolder(const QString& path);

} // namespace quorvel
