#pragma once

#include <QList>
#include <QUrl>

namespace quorvel {

// Shows the files in the desktop's file manager, selected (the FileManager1 interface on
// the session bus); where no file manager answers there, the folder of the first one opens.
void revealInFileManager(const QList<QUrl>& files);

} // namespace quorvel
