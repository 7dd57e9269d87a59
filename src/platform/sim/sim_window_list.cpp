#include "platform/sim/sim_window_list.h"

#include <QMutexLocker>

#include <algorithm>

namespace quorvel::sim {

QList<WindowInfo> SimWindowList::windows(WindowListOptions options) const
{
    QMutexLocker lock(&mutex);
    QList<WindowInfo> listed;
    for (const WindowInfo& window : stack) {
        if (options.onScreenOnly && !window.isOnScreen)
            continue;
        if (options.excludeDesktopElements && window.layer == WindowLayer::desktop)
            continue;
        listed.append(window);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.layer > b.layer; });
    return listed;
}

std::optional<WindowInfo> SimWindowList::window(quint32 number) const
{
    QMutexLocker lock(&mutex);
    for (const WindowInfo& window : stack)
        if (window.number == number)
            return window;
    return std::nullopt;
}

WindowInfo SimWindowList::open(const RunningApplication& owner, const QRectF& bounds,
                               const std::optional<QString>& title, int layer)
{
    WindowInfo window;
    window.ownerName = owner.localizedName;
    if (owner.processIdentifier > 0)
        window.ownerPid = owner.processIdentifier;
    window.bounds = bounds;
    window.layer = layer;
    window.title = title;
    return open(window);
}

WindowInfo SimWindowList::open(WindowInfo window)
{
    QMutexLocker lock(&mutex);
    if (window.number == 0)
        window.number = nextNumber;
    nextNumber = std::max(nextNumber, window.number + 1);
    stack.removeIf([&](const auto& each) { return each.number == window.number; });
    stack.prepend(window);
    return window;
}

void SimWindowList::close(quint32 number)
{
    QMutexLocker lock(&mutex);
    stack.removeIf([&](const auto& window) { return window.number == number; });
}

void SimWindowList::closeWindowsOf(qint32 ownerPid)
{
    QMutexLocker lock(&mutex);
    stack.removeIf([&](const auto& window) { return window.ownerPid == ownerPid; });
}

void SimWindowList::bringToFront(quint32 number)
{
    QMutexLocker lock(&mutex);
    const auto found =
        std::find_if(stack.begin(), stack.end(), [&](const auto& window) { return window.number == number; });
    if (found != stack.end())
        std::rotate(stack.begin(), found, found + 1);
}

void SimWindowList::setOnScreen(quint32 number, bool onScreen)
{
    QMutexLocker lock(&mutex);
    if (WindowInfo* window = find(number))
        window->isOnScreen = onScreen;
}

WindowInfo* SimWindowList::find(quint32 number)
{
    for (auto& window : stack)
        if (window.number == number)
            return &window;
    return nullptr;
}

} // namespace quorvel::sim
