#pragma once

#include <QString>
#include <optional>

namespace quorvel {

// The ways a delivery fails.
class HandoffFailure {
public:
    enum class Kind { targetGone, focusMoved, accessibilityMissing, noTarget, couldNotWriteClipboard };

    // Both carry the label of the target that delivery could not reach.
    static HandoffFailure targetGone(QString label) { return {Kind::targetGone, std::move(label)}; }
    static HandoffFailure focusMoved(QString label) { return {Kind::focusMoved, std::move(label)}; }
    static HandoffFailure accessibilityMissing() { return {Kind::accessibilityMissing, {}}; }
    static HandoffFailure noTarget() { return {Kind::noTarget, {}}; }
    static HandoffFailure couldNotWriteClipboard() { return {Kind::couldNotWriteClipboard, {}}; }

    Kind kind() const { return failureKind; }
    // The carried label; empty for the kinds that carry none.
    QString text() const { return label; }

    // The title and message of the result panel that tells of the failure; none for
    // `noTarget`, which lets the user pick a destination instead. `stage` is where the
    // delivery stopped; `clipboardNote` tells what was left on the clipboard.
    std::optional<QString> title() const;
    std::optional<QString> message(const QString& stage, const QString& clipboardNote) const;

    bool operator==(const HandoffFailure&) const = default;

private:
    HandoffFailure(Kind kind, QString text)
        : failureKind(kind)
        , label(std::move(text))
    {
    }

    Kind failureKind;
    QString label;
};

} // namespace quorvel
