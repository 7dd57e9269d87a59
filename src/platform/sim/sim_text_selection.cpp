#include "platform/sim/sim_text_selection.h"

#include <QMutexLocker>

namespace quorvel::sim {

std::optional<QString> SimTextSelection::selectedText(qint32 processIdentifier)
{
    QMutexLocker locker(&mutex);
    ++asked;
    if (owner != processIdentifier || text.isEmpty())
        return std::nullopt;
    return text;
}

void SimTextSelection::select(qint32 processIdentifier, const QString& selected)
{
    QMutexLocker locker(&mutex);
    owner = processIdentifier;
    text = selected;
}

int SimTextSelection::reads() const
{
    QMutexLocker locker(&mutex);
    return asked;
}

} // namespace quorvel::sim
