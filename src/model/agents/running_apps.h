#pragma once

#include "platform/window_list.h"
#include "platform/workspace.h"

#include <optional>

namespace quorvel {

// The process through which `application` is reached. One that reports no process (0 or
// less) is looked up by its name in the on-screen window list: the first window whose owner
// has that name decides, and when it names no process either, the reported one stays.
qint32 runningAppPID(const RunningApplication& application, const WindowList& windows);

// Whether `other` is the same running application: by process when both report one, else
// by bundle identifier, which both must have.
bool isSameApp(const RunningApplication& application, const std::optional<RunningApplication>& other);

} // namespace quorvel
