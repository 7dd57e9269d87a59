#pragma once

#include "platform/scheduler.h"

#include <chrono>
#include <memory>

namespace quorvel {

class LineReadings;

// The lines read in pictures of the screen, kept while the user goes on capturing the same
// screen: forgotten a while after their last use, so that an unchanged screen covered again
// is not read again, and an idle application holds none. Main thread.
class RememberedLines {
public:
    // How long readings outlive their last use: about as long as a screen stays unchanged
    // between a few captures of it.
    static constexpr std::chrono::minutes rest{5};

    explicit RememberedLines(Scheduler& scheduler);
    ~RememberedLines();
    RememberedLines(const RememberedLines&) = delete;
    RememberedLines& operator=(const RememberedLines&) = delete;

    // The readings to read through now, kept for `rest` from now; readings being used when
    // they are forgotten stay whole for those who use them.
    std::shared_ptr<LineReadings> use();

private:
    Scheduler& scheduler;
    std::shared_ptr<LineReadings> readings;
    ScopedTimer forgetting;
};

} // namespace quorvel
