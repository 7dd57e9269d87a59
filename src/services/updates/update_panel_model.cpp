#include "services/updates/update_panel_model.h"

#include "model/localized_text.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

UpdatePanelModel::UpdatePanelModel(QObject* parent)
    : QObject(parent)
{
}

void UpdatePanelModel::setStage(const Stage& stage)
{
    // A new stage, or a newly found update, takes answers again.
    if (stage == current && stage.kind != Stage::Kind::found)
        return;
    current = stage;
    answered = false;
    Q_EMIT changed();
}

void UpdatePanelModel::setVersion(const QString& version)
{
    if (version == shownVersion)
        return;
    shownVersion = version;
    Q_EMIT changed();
}

void UpdatePanelModel::answer(const std::function<void()>& action)
{
    if (answered)
        return;
    answered = true;
    Q_EMIT changed();
    if (action)
        action();
}

void UpdatePanelModel::install()
{
    if (current.kind == Stage::Kind::found)
        answer(onInstall);
}

void UpdatePanelModel::later()
{
    if (current.kind == Stage::Kind::found)
        answer(onLater);
}

void UpdatePanelModel::cancel()
{
    if (current.kind == Stage::Kind::checking || current.kind == Stage::Kind::downloading)
        answer(onCancel);
}

void UpdatePanelModel::escape()
{
    switch (current.kind) {
    case Stage::Kind::found:
        return later();
    case Stage::Kind::checking:
    case Stage::Kind::downloading:
        return cancel();
    case Stage::Kind::preparing:
    case Stage::Kind::installing:
        return;
    }
}

QString UpdatePanelModel::title(const Stage& stage, const QString& version)
{
    switch (stage.kind) {
    case Stage::Kind::found:
        return localizedFormat(
            stage.ready ? QStringLiteral("Quorvel %@ is ready") : QStringLiteral("Quorvel %@ is here"), {version});
    case Stage::Kind::downloading:
        return localizedFormat(QStringLiteral("Downloading Quorvel %@"), {version});
    case Stage::Kind::checking:
        return localizedText(QStringLiteral("Checking for updates"));
    case Stage::Kind::preparing:
        return localizedText(QStringLiteral("Getting it ready"));
    case Stage::Kind::installing:
        return localizedText(QStringLiteral("Installing"));
    }
    return {};
}

QString UpdatePanelModel::buttonTitle(Button button, bool ready)
{
    switch (button) {
    case Button::whatsNew:
        return localizedText(QStringLiteral("What's new"));
    case Button::later:
        return localizedText(QStringLiteral("Later"));
    case Button::install:
        return localizedText(ready ? QStringLiteral("Install and restart") : QStringLiteral("Install"));
    case Button::cancel:
        return localizedText(QStringLiteral("Cancel"));
    }
    return {};
}

UpdatePanelModel::Content UpdatePanelModel::content() const
{
    Content shown;
    shown.title = title(current, shownVersion);
    switch (current.kind) {
    case Stage::Kind::found:
        shown.subtitle = localizedText(
            current.ready
                ? QStringLiteral("It's downloaded. Install it now, or it goes in the next time Quorvel quits.")
                : QStringLiteral("Your settings and history stay as they are, and Quorvel "
                                 "restarts by itself."));
        if (notesAddress)
            shown.buttons.append(Button::whatsNew);
        shown.buttons.append(Button::later);
        shown.buttons.append(Button::install);
        shown.closeButton = true;
        break;
    case Stage::Kind::downloading:
        if (current.progress) {
            const double fraction = std::clamp(*current.progress, 0.0, 1.0);
            // Halves away from zero; the percentage is a number, not a translated text.
            shown.subtitle = QString::number(std::lround(fraction * 100)) + QLatin1Char('%');
            shown.bar = fraction;
        } else {
            shown.subtitle = localizedText(QStringLiteral("Starting."));
            shown.bar = 0.0;
        }
        shown.buttons = {Button::cancel};
        break;
    case Stage::Kind::checking:
        shown.subtitle = localizedText(QStringLiteral("One moment."));
        shown.buttons = {Button::cancel};
        break;
    case Stage::Kind::preparing:
        shown.subtitle = localizedText(QStringLiteral("Checking it's signed by us."));
        shown.bar = 1.0;
        break;
    case Stage::Kind::installing:
        shown.subtitle = localizedText(QStringLiteral("Quorvel restarts in a moment."));
        shown.bar = 1.0;
        break;
    }
    return shown;
}

} // namespace quorvel
