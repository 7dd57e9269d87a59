#pragma once

#include "platform/window_list.h"
#include "platform/workspace.h"

#include <QMutex>

namespace quorvel::sim {

// The windows of the simulated desktop's applications. Tests open windows for the
// applications they launched; a higher layer always stays in front of a lower one.
class SimWindowList final : public WindowList {
public:
    QList<WindowInfo> windows(WindowListOptions options = {}) const override;
    std::optional<WindowInfo> window(quint32 number) const override;

    // Scripting. A new window comes to the front of its layer.
    WindowInfo open(const RunningApplication& owner, const QRectF& bounds, const std::optional<QString>& title = {},
                    int layer = WindowLayer::normal);
    // A window exactly as given (another owner name, no owner process, an alpha, …); a
    // number of 0 gets the next free one.
    WindowInfo open(WindowInfo window);
    void close(quint32 number);
    // What happens to the windows of an application that quits.
    void closeWindowsOf(qint32 ownerPid);
    void bringToFront(quint32 number);
    // Off screen: minimised, or on another workspace.
    void setOnScreen(quint32 number, bool onScreen);

private:
    WindowInfo* find(quint32 number);

    mutable QMutex mutex;
    QList<WindowInfo> stack; // front to back within each layer
    quint32 nextNumber = 1;
};

} // namespace quorvel::sim
