#include "model/payloads/handoff_failure.h"

#include "model/localized_text.h"

namespace quorvel {

namespace {

QString focusMovedMessage(const QString& stage, const QString& name, const QString& clipboardNote)
{
    if (stage == QLatin1String("tab_select"))
        return localizedFormat(
            QStringLiteral("Quorvel couldn't switch to the chat tab in %@, so no keys were pressed. %@"),
            {name, clipboardNote});
    if (stage == QLatin1String("tab_changed"))
        return localizedFormat(QStringLiteral("The tab in %@ isn't the chat any more, so no keys were pressed. %@"),
                               {name, clipboardNote});
    // Waiting for the user to let go of a key (Shift still down after the shortcut) is
    // not another app in front.
    if (stage == QLatin1String("keys_held"))
        return localizedFormat(QStringLiteral("A key was still held down, so no keys were pressed. %@"),
                               {clipboardNote});
    if (stage == QLatin1String("window_not_shown"))
        return localizedFormat(QStringLiteral("Another window of %@ came to the front, so no keys were pressed. %@"),
                               {name, clipboardNote});
    return localizedFormat(QStringLiteral("Another app came to the front, so no keys were pressed. %@"),
                           {clipboardNote});
}

} // namespace

std::optional<QString> HandoffFailure::title() const
{
    switch (failureKind) {
    case Kind::targetGone:
        return label + QStringLiteral(" didn't open"); // after a name, so not translated
    case Kind::focusMoved:
        return localizedFormat(QStringLiteral("Not pasted into %@"), {label});
    case Kind::accessibilityMissing:
        return localizedText(QStringLiteral("Quorvel can't paste yet"));
    case Kind::couldNotWriteClipboard:
        return localizedText(QStringLiteral("Could not copy"));
    case Kind::noTarget:
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

std::optional<QString> HandoffFailure::message(const QString& stage, const QString& clipboardNote) const
{
    switch (failureKind) {
    case Kind::targetGone:
        return clipboardNote;
    case Kind::focusMoved:
        return focusMovedMessage(stage, label, clipboardNote);
    case Kind::accessibilityMissing:
        return localizedFormat(QStringLiteral("%@ Allow Accessibility so it can paste for you."), {clipboardNote});
    case Kind::couldNotWriteClipboard:
        return localizedText(QStringLiteral("The clipboard refused this content."));
    case Kind::noTarget:
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

} // namespace quorvel
