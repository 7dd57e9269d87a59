#pragma once

#include "delivery/handoff.h"
#include "delivery/paste_arrival.h"

namespace quorvel {

// One delivery's own state, carried from step to step.
struct Handoff::Delivery {
    quint64 id = 0;
    std::optional<AgentTarget> target;
    bool send = false;
    bool holdReturn = false;
    // A picture neither sent nor held: its box's attachments are recorded before the paste.
    bool watchPicture = false;
    // A picture pasted without Return is checked for having arrived, where that can be seen.
    bool picture = false;
    std::optional<BoxContents> boxBefore;
    // The arrival checks give their verdict when the window after the paste ends.
    Scheduler::Duration arrivalDeadline{};
    bool sawNotTaken = false;
    std::function<void(QRectF)> boxFound;
    Completion completion;
    PasteTrace trace;
    Scheduler::Duration start{};
    std::optional<RunningApplication> app;
    Scheduler::Duration settleAfterFocus{};
    bool finished = false;
    bool tabSelectEnded = false;
    bool tabCheckEnded = false;

    QString name() const { return target ? target->name : QString(); }
};

} // namespace quorvel
