#include "onboarding/practice_progress.h"

namespace quorvel {

bool PracticeProgress::poll(const PracticeSight& sight, Scheduler::Duration now)
{
    // Once something shows in the box the step stays done.
    if (captured())
        return false;
    const PracticeStage before = current;
    if (sight.selectorOpen) {
        leftDragAt.reset();
        current = PracticeStage::drag;
        return current != before;
    }
    if (current == PracticeStage::drag) {
        if (!leftDragAt)
            leftDragAt = now;
        // The capture may still be on its way.
        if (now - *leftDragAt < dragGrace)
            return false;
    }
    leftDragAt.reset();
    current = sight.sendListOpen ? PracticeStage::letter : PracticeStage::shortcut;
    return current != before;
}

void PracticeProgress::receive(const Payload& payload)
{
    if (const auto* picture = std::get_if<Payload::Image>(&payload.value())) {
        QImage decoded = QImage::fromData(picture->png, "PNG");
        if (std::max(decoded.width(), decoded.height()) > largestSide)
            decoded = decoded.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A picture that cannot be read leaves the box empty.
        image = decoded.isNull() ? std::nullopt : std::optional(decoded);
        text.reset();
    } else if (const auto* words = std::get_if<Payload::Text>(&payload.value())) {
        text = words->text;
        image.reset();
    }
    current = PracticeStage::done;
}

} // namespace quorvel
