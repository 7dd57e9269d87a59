// Failed captures and missing permissions: each ends in one problem panel that stays until
// it is dismissed or replaced.

#include "flow/flow.h"
#include "model/settings/privacy_permissions.h"
#include "platform/platform.h"
#include "services/usage_notes.h"

namespace quorvel {

namespace {

QString errorName(CaptureError error)
{
    switch (error) {
    case CaptureError::displayUnavailable:
        return QStringLiteral("displayUnavailable");
    case CaptureError::regionTooSmall:
        return QStringLiteral("regionTooSmall");
    case CaptureError::encodingFailed:
        return QStringLiteral("encodingFailed");
    case CaptureError::permissionDenied:
        return QStringLiteral("permissionDenied");
    case CaptureError::emptyRecording:
        return QStringLiteral("emptyRecording");
    case CaptureError::alreadyRecording:
        return QStringLiteral("alreadyRecording");
    case CaptureError::needsNewerMac:
        return QStringLiteral("needsNewerMac");
    case CaptureError::noWindow:
        return QStringLiteral("noWindow");
    }
    Q_UNREACHABLE();
}

struct PermissionPanelText {
    const char* title;
    const char* message;
    const char* button;
};

PermissionPanelText textOf(PermissionPanel panel)
{
    switch (panel) {
    case PermissionPanel::screenRecording:
        return {"Allow Screen Recording", "Turn on Quorvel in Settings. You may need to reopen the app afterwards.",
                "Open Settings"};
    case PermissionPanel::accessibilityForSelection:
        return {"Quorvel can't read the selection yet", "It needs Accessibility, the same permission it uses to paste.",
                "Allow"};
    case PermissionPanel::accessibilityForScrolling:
        return {"Quorvel can't scroll yet", "It needs Accessibility, the same permission it uses to paste.", "Allow"};
    case PermissionPanel::automation:
        return {"Allow Quorvel to read the page address",
                "Your desktop asks once per browser. Turn it on under Automation in Settings.", "Open Settings"};
    case PermissionPanel::microphoneNotAllowed:
        return {"Allow the microphone",
                "Recordings are set to your microphone. Turn on Quorvel in Settings, or choose No sound in "
                "Quorvel's Settings.",
                "Open Settings"};
    case PermissionPanel::noMicrophone:
        return {"No microphone to record",
                "Connect one, or choose No sound or Computer sound for recordings in Settings.", "Open Settings"};
    }
    Q_UNREACHABLE();
}

ResultView::Fields problem(const QString& title, const QString& message)
{
    ResultView::Fields fields;
    fields.title = title;
    fields.message = message;
    fields.isProblem = true;
    return fields;
}

} // namespace

void Flow::showCaptureFailed(CaptureError error)
{
    captureCameToNothing();
    send.afterModel.reset();
    services.usage.track(QStringLiteral("capture_failed"), {{QStringLiteral("error"), errorName(error)}});
    if (error == CaptureError::permissionDenied) {
        showScreenRecordingNeeded();
        return;
    }
    presentResult(problem(QStringLiteral("Capture failed"), message(error)));
}

void Flow::showCaptureFailed(const QString& otherError)
{
    captureCameToNothing();
    send.afterModel.reset();
    services.usage.track(QStringLiteral("capture_failed"), {{QStringLiteral("error"), QStringLiteral("other")}});
    presentResult(problem(QStringLiteral("Capture failed"), otherError));
}

void Flow::showCaptureFailed(const CaptureFailure& failure)
{
    if (const auto* error = std::get_if<CaptureError>(&failure))
        showCaptureFailed(*error);
    else
        showCaptureFailed(std::get<ScreenCaptureError>(failure).description);
}

bool Flow::screenRecordingAllowed()
{
    Permissions& permissions = services.platform.permissions();
    if (permissions.isGranted(Permissions::Pane::screen))
        return true;
    permissions.request(Permissions::Pane::screen);
    if (permissions.isGranted(Permissions::Pane::screen))
        return true;
    showScreenRecordingNeeded();
    return false;
}

void Flow::showPermissionPanel(PermissionPanel kind)
{
    const PermissionPanelText text = textOf(kind);
    ResultView::Fields fields = problem(QString::fromUtf8(text.title), QString::fromUtf8(text.message));
    std::function<void()> act;
    const QPointer<Flow> flow(this);
    switch (kind) {
    case PermissionPanel::screenRecording:
        act = [flow] {
            if (flow)
                flow->openPrivacyFromResult(Permissions::Pane::screen);
        };
        break;
    case PermissionPanel::accessibilityForSelection:
    case PermissionPanel::accessibilityForScrolling:
        act = [flow] {
            if (flow)
                flow->allowAccessibility();
        };
        break;
    case PermissionPanel::automation:
        act = [flow] {
            if (flow)
                flow->openPrivacyFromResult(Permissions::Pane::automation);
        };
        break;
    case PermissionPanel::microphoneNotAllowed:
        act = [flow] {
            if (flow)
                flow->openPrivacyFromResult(Permissions::Pane::microphone);
        };
        break;
    case PermissionPanel::noMicrophone:
        act = [flow] {
            if (!flow)
                return;
            flow->closeResult();
            if (flow->openGeneralSettings)
                flow->openGeneralSettings();
        };
        break;
    }
    fields.actions = {ResultAction{QUuid::createUuid(), QString::fromUtf8(text.button), std::move(act)}};
    presentResult(std::move(fields));
}

void Flow::openPrivacyFromResult(Permissions::Pane pane)
{
    closeResult();
    openPrivacyPane(services.platform.permissions(), pane);
}

void Flow::allowAccessibility()
{
    closeResult();
    Permissions& permissions = services.platform.permissions();
    permissions.request(Permissions::Pane::accessibility);
    openPrivacyPane(permissions, Permissions::Pane::accessibility);
}

} // namespace quorvel
