#pragma once

#include "model/payloads/payload.h"
#include "platform/scheduler.h"

#include <QImage>
#include <QString>

#include <optional>

namespace quorvel {

// How far the practice send has come, in order: a stage counts as done once a later one is reached.
enum class PracticeStage { shortcut, letter, drag, done };

// What one poll sees of the send flow.
struct PracticeSight {
    bool sendListOpen = false;
    bool selectorOpen = false;
};

// The practice send as its polls and the capture that arrives see it: the stage re-derived
// at each poll, so that it can also go back, and what landed in the practice box.
class PracticeProgress {
public:
    // How long the drag stage waits after the selector closed for a capture on its way.
    static constexpr auto dragGrace = std::chrono::milliseconds(1500);
    // The longer side of a picture shown in the box.
    static constexpr int largestSide = 1000;

    PracticeStage stage() const { return current; }
    bool captured() const { return image.has_value() || text.has_value(); }
    const std::optional<QImage>& picture() const { return image; }
    const std::optional<QString>& words() const { return text; }

    // One poll at `now`; true when the stage changed.
    bool poll(const PracticeSight& sight, Scheduler::Duration now);
    // A finished capture: a picture or a text replaces what the box held, anything else
    // leaves it; the stage is done either way.
    void receive(const Payload& payload);

private:
    PracticeStage current = PracticeStage::shortcut;
    std::optional<Scheduler::Duration> leftDragAt;
    std::optional<QImage> image;
    std::optional<QString> text;
};

} // namespace quorvel
