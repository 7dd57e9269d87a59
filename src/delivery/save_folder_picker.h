#pragma once

#include "delivery/save_folder.h"

namespace quorvel {

// The desktop's folder picker: a file dialog that shows only folders, lets the user make
// one, and comes to the front without blocking anything else.
FolderPicker folderDialogPicker();

} // namespace quorvel
