#pragma once

#include "platform/window_list.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// The processes that own a window big enough to take a picture: an ordinary window at
// least 200 points wide and 150 high. Repeats stay, in the list's order.
QList<qint32> ownersOfUsableWindows(const QList<WindowInfo>& windows);

// The agents offered for moving a picture, at most `limit`: first the preferred ones that
// are among `names` (id -> display name), each once and in their order, then the rest by
// display name (the id when it has none), ignoring case.
QStringList orderAgentChoices(const QHash<QString, QString>& names, const QStringList& preferred, int limit);

} // namespace quorvel
