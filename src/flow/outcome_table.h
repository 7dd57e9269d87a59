#pragma once

#include "model/payloads/delivery_outcome.h"
#include "model/payloads/payload.h"

#include <QList>
#include <QString>
#include <optional>

namespace quorvel {

// What the result panel of a send shows and what the send leaves behind, decided from the
// report alone: no windows, no desktop. The flow turns it into a panel with operations.

// The buttons an outcome can offer, each leading to one operation of the flow.
enum class OutcomeButton { chooseApp, tryAgain, allow, tellUs, noThanks, addApp, undo };

struct OutcomeButtonSpec {
    OutcomeButton kind;
    QString title; // English, or already localised when it names something
    bool operator==(const OutcomeButtonSpec&) const = default;
};

struct OutcomeSpec {
    std::optional<QString> sound; // "Tink" or "Basso"
    std::optional<QString> historyWord; // the history entry's outcome; none writes none
    bool historyNamesApp = false; // failures are recorded without an application
    QString title;
    std::optional<QString> message;
    QList<OutcomeButtonSpec> buttons;
    bool isProblem = false;
    std::optional<double> lifetime; // seconds; none stays until closed
    std::optional<QString> app; // the application named with the panel
    bool operator==(const OutcomeSpec&) const = default;
};

// Whether the delivery pasted into the message box.
bool pastedIntoBox(const DeliveryOutcome& outcome);

// "The text is on your clipboard." for a text, "It's on your clipboard." for anything else.
QString clipboardNote(const Payload& payload);
// The same, said after a paste: the clipboard still holds it for another chat.
QString clipboardTooNote(const Payload& payload);
// The chord that pastes into the application: terminals take Shift as well.
QString pasteKeysName(bool intoTerminal);
// Tells how many follow-up items did not go in; they wait in the history. `mainPasted`
// says whether the main item itself went in.
QString unsentNote(int unsent, bool mainPasted);

// A send that did not end with a paste into the box: copied, no box found, or failed.
// None for a failure without a target, which lets the user pick a destination instead.
struct UnpastedFacts {
    std::optional<QString> name;
    DeliveryOutcome outcome;
    QString stage; // where the delivery stopped
    bool intoTerminal = false;
    int unsent = 0; // follow-ups that did not go in
};
std::optional<OutcomeSpec> unpastedOutcome(const UnpastedFacts& facts, const Payload& payload);

// A paste into the box.
struct PastedFacts {
    std::optional<QString> name;
    bool sent = false;
    QString stage;
    bool leftOnClipboard = false;
    bool mainPaste = true;
    bool hasTarget = false;
    bool intoTerminal = false;
    int coveredDetails = 0; // private details covered in this very picture
    int unsent = 0;
    std::optional<QString> addAppName; // the outside application to offer adding
    bool feedbackAsked = false; // this paste is the one to ask for feedback at
};

// The panel's message before any offer replaces it; none when there is nothing to say.
std::optional<QString> pastedNote(const PastedFacts& facts, const Payload& payload);

// The kinds of pasted panel, in their order of precedence.
enum class PastedPanel { feedbackAsk, addApp, sent, moveTo, undo, plain };
// The first kind that applies. A note about what did not go in outranks both offers, which
// then wait for a clean paste. `haveMoves`: other agents can take the picture instead.
PastedPanel pastedPanel(const PastedFacts& facts, const Payload& payload, const std::optional<QString>& note,
                        bool haveMoves);
// The panel of that kind; the moves of `moveTo` are the flow's to add.
OutcomeSpec pastedOutcome(PastedPanel panel, const PastedFacts& facts, const std::optional<QString>& note);

} // namespace quorvel
