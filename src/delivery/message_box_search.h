#pragma once

#include "delivery/input_candidates.h"
#include "platform/accessibility.h"
#include "platform/scheduler.h"

#include <QHash>
#include <QMutex>
#include <functional>
#include <optional>
#include <utility>

namespace quorvel::InputFinder {

// A time source that may be read off the main thread.
using Clock = std::function<Scheduler::Duration()>;

// The message box found last in each process, trusted again by later searches in the same
// window. The application keeps one; any thread.
class RememberedBoxes {
public:
    void remember(qint32 processIdentifier, const AXElement& box);
    std::optional<AXElement> box(qint32 processIdentifier) const;

private:
    mutable QMutex mutex;
    QHash<qint32, AXElement> boxes;
};

struct FoundBox {
    AXElement element;
    InputCandidate candidate;
    bool usedRemembered = false; // the remembered box answered; no tree was walked
};

// Whether an element takes typed text: a text area, field or combo box, or the editable
// root of web content; never a search or password field.
bool isTextInput(Accessibility& accessibility, const AXElement& element);
// Its title, description, placeholder and help, joined by spaces.
QString label(Accessibility& accessibility, const AXElement& element);

// The text inputs of a window in the order met (depth first, last child first), without
// looking below an input; at most 6000 elements or 1.2 s of `now`. When the application
// names its editable elements at once, only the branches that lead to them are visited.
QList<std::pair<AXElement, InputCandidate>> collectCandidates(Accessibility& accessibility, const AXElement& window,
                                                              const Clock& now);

// One search for the message box in the application's focused (else main) window: the
// remembered box when it still fits there, else a walk whose choice is remembered.
std::optional<FoundBox> findBox(Accessibility& accessibility, RememberedBoxes& remembered, const AXElement& application,
                                const Clock& now);

// Where the process's remembered box is now, while it is still a text input.
std::optional<QRectF> rememberedBoxFrame(Accessibility& accessibility, const RememberedBoxes& remembered,
                                         qint32 processIdentifier);

} // namespace quorvel::InputFinder
