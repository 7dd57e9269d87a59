#include "platform/sim/sim_text_selection.h"

#include <QMutexLocker>

namespace quorvel::sim {

SelectionReading SimTextSelection::selectedText(qint32 processIdentifier)
{
    QMutexLocker locker(&mutex);
    ++asked;
    if (owner != processIdentifier)
        return {};
    if (silent)
        return {std::nullopt, true};
    if (text.isEmpty())
        return {};
    return {text, false};
}

void SimTextSelection::select(qint32 processIdentifier, const QString& selected)
{
    QMutexLocker locker(&mutex);
    owner = processIdentifier;
    text = selected;
    silent = false;
}

void SimTextSelection::holdWithoutAnswering(qint32 processIdentifier)
{
    QMutexLocker locker(&mutex);
    owner = processIdentifier;
    text.clear();
    silent = true;
}

int SimTextSelection::reads() const
{
    QMutexLocker locker(&mutex);
    return asked;
}

} // namespace quorvel::sim
