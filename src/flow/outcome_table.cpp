#include "flow/outcome_table.h"

#include "model/localized_text.h"

namespace quorvel {

namespace {

const QString tink = QStringLiteral("Tink");
const QString basso = QStringLiteral("Basso");

bool isText(const Payload& payload)
{
    return std::holds_alternative<Payload::Text>(payload.value());
}

bool isTextOrLink(const Payload& payload)
{
    return isText(payload) || std::holds_alternative<Payload::Link>(payload.value());
}

// Adds a sentence to a message that may be empty.
std::optional<QString> withSentence(const std::optional<QString>& message, const QString& sentence)
{
    if (sentence.isEmpty())
        return message;
    if (!message || message->isEmpty())
        return sentence;
    return *message + QLatin1Char(' ') + sentence;
}

OutcomeSpec failedOutcome(const HandoffFailure& failure, const UnpastedFacts& facts, const QString& note)
{
    OutcomeSpec plan;
    plan.sound = basso;
    plan.historyWord = QStringLiteral("Not pasted");
    plan.isProblem = true;
    plan.title = failure.title().value_or(QString());
    plan.message = failure.message(facts.stage, note);
    switch (failure.kind()) {
    case HandoffFailure::Kind::targetGone:
        plan.buttons = {{OutcomeButton::chooseApp, QStringLiteral("Choose app")}};
        plan.app = facts.name;
        break;
    case HandoffFailure::Kind::focusMoved:
        plan.buttons = {{OutcomeButton::tryAgain, QStringLiteral("Try again")}};
        plan.app = facts.name;
        break;
    case HandoffFailure::Kind::accessibilityMissing:
        plan.buttons = {{OutcomeButton::allow, QStringLiteral("Allow")}};
        break;
    case HandoffFailure::Kind::couldNotWriteClipboard:
    case HandoffFailure::Kind::noTarget:
        break;
    }
    return plan;
}

} // namespace

bool pastedIntoBox(const DeliveryOutcome& outcome)
{
    const auto* reached = std::get_if<DeliveryOutcome::Pasted>(&outcome.value);
    return reached && reached->pasted;
}

QString clipboardNote(const Payload& payload)
{
    return isText(payload) ? QStringLiteral("The text is on your clipboard.")
                           : QStringLiteral("It's on your clipboard.");
}

QString clipboardTooNote(const Payload& payload)
{
    return localizedFormat(isText(payload)
                               ? QStringLiteral("The text is on your clipboard too. %@ pastes it in another chat.")
                               : QStringLiteral("It's on your clipboard too. %@ pastes it in another chat."),
                           {pasteKeysName(false)});
}

QString pasteKeysName(bool intoTerminal)
{
    return intoTerminal ? QStringLiteral("Ctrl+Shift+V") : QStringLiteral("Ctrl+V");
}

QString unsentNote(int unsent, bool mainPasted)
{
    if (unsent <= 0)
        return {};
    if (mainPasted)
        return localizedPlural(unsent, QStringLiteral("1 item didn't go in. Find it in your history to send it again."),
                               QStringLiteral("%d items didn't go in. Find them in your history to send them again."));
    return localizedPlural(
        unsent, QStringLiteral("The item sent with it didn't go in either. Find it in your history to send it again."),
        QStringLiteral("The %d items sent with it didn't go in either. Find them in your history to send them again."));
}

std::optional<OutcomeSpec> unpastedOutcome(const UnpastedFacts& facts, const Payload& payload)
{
    const QString note = localizedText(clipboardNote(payload));
    const QString unsent = unsentNote(facts.unsent, false);
    const auto& value = facts.outcome.value;
    OutcomeSpec plan;
    if (std::holds_alternative<DeliveryOutcome::Copied>(value)) {
        plan.sound = tink;
        plan.historyWord = QStringLiteral("Copied");
        plan.title = QStringLiteral("Copied");
        plan.lifetime = 2.5;
    } else if (const auto* reached = std::get_if<DeliveryOutcome::Pasted>(&value)) {
        if (reached->pasted)
            return std::nullopt; // a paste has panels of its own
        plan.sound = tink;
        plan.historyWord = QStringLiteral("Copied");
        plan.historyNamesApp = true;
        if (facts.stage == QLatin1String("not_taken")) {
            // The keys were pressed, but the box shows nothing new.
            plan.title = localizedFormat(QStringLiteral("%@ didn't take it"), {facts.name.value_or(QString())});
            plan.message = localizedFormat(QStringLiteral("Nothing showed up after %@ was pressed. %@"),
                                           {pasteKeysName(facts.intoTerminal), note});
        } else {
            plan.title =
                localizedFormat(QStringLiteral("Couldn't find %@'s message box"), {facts.name.value_or(QString())});
            plan.message = localizedFormat(QStringLiteral("Nothing was pressed. Click in the box and press %@. %@"),
                                           {pasteKeysName(facts.intoTerminal), note});
        }
        plan.lifetime = 7;
        plan.app = facts.name;
    } else {
        const auto& failure = std::get<HandoffFailure>(value);
        if (failure.kind() == HandoffFailure::Kind::noTarget)
            return std::nullopt;
        plan = failedOutcome(failure, facts, note);
    }
    plan.message = withSentence(plan.message, unsent);
    return plan;
}

std::optional<QString> pastedNote(const PastedFacts& facts, const Payload& payload)
{
    std::optional<QString> note;
    if (facts.sent)
        note = localizedFormat(QStringLiteral("Enter was pressed in %@."), {facts.name.value_or(QString())});
    else if (facts.stage == QLatin1String("return_skipped"))
        note = localizedText(QStringLiteral("Pasted, but Enter wasn't pressed because the cursor moved."));
    else if (facts.stage == QLatin1String("arrival_unclear"))
        // The keys went in, but nothing could be read to tell whether the application took it.
        note = localizedFormat(QStringLiteral("Quorvel couldn't see whether %@ took it."),
                               {facts.name.value_or(QString())});
    else if (const auto acceptance = payload.acceptanceNote())
        note = localizedText(*acceptance);

    if (facts.leftOnClipboard)
        note =
            localizedFormat(QStringLiteral("Not everything made it in. The next one is on the clipboard, so press %@."),
                            {pasteKeysName(facts.intoTerminal)});
    if (payload.isPicture() && !note && facts.coveredDetails > 0)
        note = localizedPlural(facts.coveredDetails, QStringLiteral("1 private detail was covered."),
                               QStringLiteral("%d private details were covered."));
    if (facts.mainPaste && !facts.sent && !note)
        note = clipboardTooNote(payload);
    return withSentence(note, unsentNote(facts.unsent, true));
}

PastedPanel pastedPanel(const PastedFacts& facts, const Payload& payload, const std::optional<QString>& note,
                        bool haveMoves)
{
    // What did not go in must be read: no offer may take the note's place.
    const bool offersWait = facts.leftOnClipboard || facts.unsent > 0;
    if (facts.feedbackAsked && !note && !offersWait)
        return PastedPanel::feedbackAsk;
    if (facts.addAppName && !facts.sent && !offersWait)
        return PastedPanel::addApp;
    if (facts.sent)
        return PastedPanel::sent;
    if (facts.hasTarget && facts.mainPaste && !facts.leftOnClipboard && payload.isPicture() && haveMoves)
        return PastedPanel::moveTo;
    if (isTextOrLink(payload))
        return PastedPanel::undo;
    return PastedPanel::plain;
}

OutcomeSpec pastedOutcome(PastedPanel panel, const PastedFacts& facts, const std::optional<QString>& note)
{
    const QString name = facts.name.value_or(QString());
    OutcomeSpec plan;
    plan.sound = tink;
    plan.historyWord = facts.sent ? QStringLiteral("Pasted and sent") : QStringLiteral("Pasted");
    plan.historyNamesApp = true;
    plan.app = facts.name;
    plan.title = localizedFormat(QStringLiteral("Pasted into %@"), {name});
    plan.message = note;
    switch (panel) {
    case PastedPanel::feedbackAsk:
        plan.message = localizedFormat(QStringLiteral("That's %@ things sent with Quorvel. Tell us what you think?"),
                                       {QStringLiteral("25")});
        plan.buttons = {{OutcomeButton::tellUs, QStringLiteral("Tell us")}};
        plan.lifetime = 12;
        break;
    case PastedPanel::addApp: {
        const QString candidate = facts.addAppName.value_or(QString());
        plan.message = localizedFormat(QStringLiteral("Add %@ to your apps? Then you won't have to pick it each time."),
                                       {candidate});
        plan.buttons = {{OutcomeButton::noThanks, QStringLiteral("No thanks")},
                        {OutcomeButton::addApp, localizedFormat(QStringLiteral("Add %@"), {candidate})}};
        plan.lifetime = 10;
        break;
    }
    case PastedPanel::sent:
        plan.title = localizedFormat(QStringLiteral("Pasted and sent to %@"), {name});
        plan.lifetime = 2.5;
        break;
    case PastedPanel::moveTo:
        plan.lifetime = 12;
        break;
    case PastedPanel::undo:
        plan.buttons = {{OutcomeButton::undo, QStringLiteral("Undo")}};
        plan.lifetime = 5;
        break;
    case PastedPanel::plain:
        plan.lifetime = 2.5;
        break;
    }
    return plan;
}

} // namespace quorvel
