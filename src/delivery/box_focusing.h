#pragma once

#include "delivery/message_box_search.h"
#include "platform/accessibility.h"
#include "platform/event_poster.h"
#include "platform/scheduler.h"
#include "platform/workspace.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>

namespace quorvel::InputFinder {

// Where the keyboard focus ended before a paste.
enum class Result {
    messageBox, // the message box has the focus
    userField, // a field the user was in keeps it, not known to be the message box
    notFound, // no message box and no usable focused field
};
QString resultName(Result result); // the case name, for the logs

// A finished search: its result and how the focus got there ("none", "focused",
// "remembered", "set_focus" or "click"), the word of this search alone.
struct FindOutcome {
    Result result = Result::notFound;
    QString how;
    bool operator==(const FindOutcome&) const = default;
};

// What a search needs; all outlive it.
struct FinderServices {
    Accessibility& accessibility;
    EventPoster& eventPoster;
    Workspace& workspace;
    Scheduler& scheduler;
    RememberedBoxes& rememberedBoxes;
    // Runs accessibility work away from the main thread (the shared pool in the
    // application); whatever it runs hands back to the main thread by itself.
    std::function<void(std::function<void()>)> runOffMain;
};

// Finds the application's message box and moves the keyboard focus into it: the field the
// user is in when it is the box or is named like one, else the box by the accessibility
// interface, else by a click on a visible point of it. Returns at once; `boxFrame`, when
// given, gets the frame settled on at most once, off the main thread; `completion` runs
// once, on the main thread, after every message to the application returned. The caller
// checks the accessibility trust first.
void find(const FinderServices& services, const RunningApplication& application, std::function<void(QRectF)> boxFrame,
          std::function<void(FindOutcome)> completion);

// The five points a click on a frame tries, in order: the middle, half-way to the left and
// right insets, then the insets themselves.
QList<QPointF> clickPoints(const QRectF& frame);

// The caret of the process's focused text on screen; nothing when it cannot be had.
std::optional<QRectF> caretRect(Accessibility& accessibility, qint32 processIdentifier);

} // namespace quorvel::InputFinder
