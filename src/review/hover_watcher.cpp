#include "review/hover_watcher.h"

#include <QEvent>
#include <QWidget>

namespace quorvel {

HoverWatcher::HoverWatcher(QWidget* watched, std::function<void(bool inside)> changed)
    : QObject(watched)
    , changed(std::move(changed))
{
    watched->installEventFilter(this);
}

bool HoverWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Moving onto a child sends no Leave to its parent, so the pair covers the whole widget.
    if (event->type() == QEvent::Enter)
        changed(true);
    else if (event->type() == QEvent::Leave)
        changed(false);
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
