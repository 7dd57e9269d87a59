#include "hub/permissions/permission_rows.h"

#include "model/localized_text.h"

namespace quorvel {

namespace {

using Pane = Permissions::Pane;

PermissionRow row(Pane pane, bool granted)
{
    switch (pane) {
    case Pane::screen:
        return {pane, localizedText(QStringLiteral("Screen Recording")),
                localizedText(QStringLiteral("To capture and record what you select.")),
                localizedText(QStringLiteral("Sign in to an X11 session so that Quorvel can see the screen.")),
                granted};
    case Pane::accessibility:
        return {pane, localizedText(QStringLiteral("Accessibility")),
                localizedText(QStringLiteral("To find the message box, read selected text and press keys: Ctrl+V, "
                                             "sometimes Ctrl+C to read a selection, and a click in the box. It checks "
                                             "the agent is in front first.")),
                localizedText(QStringLiteral("Switch on assistive technologies in your desktop's accessibility "
                                             "settings, or install the at-spi2-core package.")),
                granted};
    case Pane::microphone:
        return {
            pane, localizedText(QStringLiteral("Microphone")),
            localizedText(QStringLiteral("To hear you while dictating or giving a command.")),
            localizedText(QStringLiteral("Plug in a microphone, or switch one on in your desktop's sound settings.")),
            granted};
    case Pane::speech:
        return {pane, localizedText(QStringLiteral("Speech Recognition")),
                localizedText(QStringLiteral("To turn your speech into text on this computer.")),
                localizedText(QStringLiteral("Allow speech recognition in your desktop's privacy settings.")), granted};
    case Pane::automation:
        break;
    }
    return {pane, {}, {}, {}, granted};
}

} // namespace

PermissionGroups permissionRows(const PermissionStates& states)
{
    PermissionGroups groups;
    groups.needed = {row(Pane::screen, states.screenRecording), row(Pane::accessibility, states.accessibility)};
    groups.optional = {row(Pane::microphone, states.microphone)};
    if (states.speechRecognition)
        groups.optional.append(row(Pane::speech, *states.speechRecognition));
    bool marked = false;
    for (QList<PermissionRow>* rows : {&groups.needed, &groups.optional})
        for (PermissionRow& each : *rows)
            if (!each.granted && !marked)
                each.primary = marked = true;
    return groups;
}

std::optional<QString> missingPermissionName(const PermissionStates& states)
{
    const PermissionGroups groups = permissionRows(states);
    for (const QList<PermissionRow>* rows : {&groups.needed, &groups.optional})
        for (const PermissionRow& each : *rows)
            if (each.primary)
                return each.title;
    return std::nullopt;
}

void allowPermission(Permissions& permissions, Permissions::Pane pane)
{
    switch (pane) {
    case Pane::screen:
    case Pane::accessibility:
        permissions.request(pane);
        openPrivacyPane(permissions, pane);
        return;
    case Pane::microphone:
    case Pane::speech:
        // Once the user has answered, only the settings pane can change it.
        if (permissions.status(pane) == Permissions::Status::notDetermined)
            permissions.request(pane);
        else
            openPrivacyPane(permissions, pane);
        return;
    case Pane::automation:
        return;
    }
}

PermissionWatch::PermissionWatch(const Permissions& permissions, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , permissions(permissions)
    , scheduler(scheduler)
    , granted(permissionStates(permissions))
{
    schedule();
}

void PermissionWatch::refresh()
{
    const PermissionStates now = permissionStates(permissions);
    if (now == granted)
        return;
    granted = now;
    ++ticks;
    Q_EMIT statesChanged();
}

void PermissionWatch::schedule()
{
    timer.start(scheduler, interval, [this] {
        refresh();
        schedule();
    });
}

} // namespace quorvel
