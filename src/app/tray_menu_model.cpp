#include "app/tray_menu_model.h"

#include "model/agents/usual_place_name.h"
#include "model/localized_text.h"
#include "model/settings/raw_value.h"

namespace quorvel {

namespace {

TrayMenuRow row(const char* title, TrayCommand command)
{
    TrayMenuRow made;
    made.title = localizedText(QString::fromUtf8(title));
    made.command = command;
    return made;
}

TrayMenuRow actionRow(const QString& title, AppAction action, const TrayMenuState& state, bool withShortcut)
{
    TrayMenuRow made;
    made.title = title;
    made.command = TrayCommand::runAction;
    made.action = action;
    made.value = rawValue(action);
    if (withShortcut && state.layout) {
        const auto shortcut = state.shortcuts.constFind(action);
        if (shortcut != state.shortcuts.cend())
            made.keys = keyEquivalent(*shortcut, *state.layout);
    }
    return made;
}

TrayMenuRow workflowRow(const CustomAction& workflow, const TrayMenuState& state)
{
    TrayMenuRow made;
    const auto name = workflow.name.trimmed();
    made.title = name.isEmpty() ? workflow.summary(state.prompts, state.appName) : name;
    made.command = TrayCommand::runWorkflow;
    made.value = workflow.id.toString(QUuid::WithoutBraces).toUpper();
    made.symbol = QStringLiteral("bolt");
    if (state.layout)
        made.keys = keyEquivalent(workflow.shortcut, *state.layout);
    return made;
}

TrayMenuRow checkRow(QString title, TrayCommand command, bool checked, QString value = {})
{
    TrayMenuRow made;
    made.title = std::move(title);
    made.command = command;
    made.value = std::move(value);
    made.checkable = true;
    made.checked = checked;
    return made;
}

} // namespace

QString keyEquivalent(const std::optional<Shortcut>& shortcut, const KeyboardLayout& layout)
{
    if (!shortcut || Shortcut::keyName(shortcut->keyCode, layout).size() != 1)
        return {};
    return shortcut->displayText(layout);
}

QString sendToTitle(const TrayMenuState& state)
{
    // Named as the Apps page names it.
    const UsualPlaceFacts facts{state.clipboardOnly, state.askWhereToSend,
                                state.pinnedTargetID ? state.pinnedTargetName : std::nullopt, state.usualPlace,
                                state.usualTargetName};
    return localizedFormat(QStringLiteral("Send to: %@"), {usualPlaceName(facts)});
}

QList<TrayMenuRow> sendToRows(const TrayMenuState& state)
{
    const bool neitherFlag = !state.clipboardOnly && !state.askWhereToSend;
    QList<TrayMenuRow> rows;
    rows.append(checkRow(localizedText(state.usualPlace == UsualPlace::lastApp ? QStringLiteral("Last App Used")
                                                                               : QStringLiteral("Last AI App Used")),
                         TrayCommand::pickLast, neitherFlag && !state.pinnedTargetID));
    rows.append(checkRow(localizedText(QStringLiteral("Ask Each Time")), TrayCommand::pickAsk,
                         state.askWhereToSend && !state.clipboardOnly));
    rows.append(TrayMenuRow::separatorRow());
    for (const auto& target : state.sendableTargets) {
        auto made = checkRow(target.name, TrayCommand::pickTarget,
                             neitherFlag && state.pinnedTargetID == target.bundleID, target.bundleID);
        made.icon = target.icon;
        rows.append(made);
    }
    rows.append(TrayMenuRow::separatorRow());
    rows.append(
        checkRow(localizedText(QStringLiteral("Clipboard Only")), TrayCommand::pickClipboard, state.clipboardOnly));
    return rows;
}

QList<TrayMenuRow> soundRows(RecordingSound current)
{
    QList<TrayMenuRow> rows;
    for (const auto sound : {RecordingSound::off, RecordingSound::microphone, RecordingSound::computer})
        rows.append(checkRow(title(sound), TrayCommand::pickSound, sound == current, rawValue(sound)));
    return rows;
}

QList<TrayMenuRow> trayMenuRows(const TrayMenuState& state)
{
    QList<TrayMenuRow> rows;
    const auto separator = [&rows] { rows.append(TrayMenuRow::separatorRow()); };

    rows.append(row("Open Quorvel", TrayCommand::openHome));
    separator();
    if (state.recording) {
        rows.append(actionRow(localizedText(QStringLiteral("Stop Recording")), AppAction::record, state, false));
        separator();
    }
    rows.append(actionRow(localizedText(QStringLiteral("Open the Send List")), AppAction::palette, state, true));
    separator();
    for (const auto action : availableActions(true, state.features)) {
        const bool stopsDictation = action == AppAction::dictate && state.listeningKind == AppAction::dictate;
        rows.append(actionRow(stopsDictation ? localizedText(QStringLiteral("Stop Dictating")) : menuTitle(action),
                              action, state, true));
    }
    separator();
    if (!state.workflows.isEmpty()) {
        for (const auto& workflow : state.workflows.mid(0, trayWorkflowRows))
            rows.append(workflowRow(workflow, state));
        separator();
    }
    auto sendTo = row("", TrayCommand::none);
    sendTo.title = sendToTitle(state);
    sendTo.submenu = sendToRows(state);
    rows.append(sendTo);
    auto sound = row("Sound in Recordings", TrayCommand::none);
    sound.submenu = soundRows(state.recordingSound);
    rows.append(sound);
    separator();
    if (state.permissionsMissing) {
        auto permissions = row("Permissions Needed…", TrayCommand::openPermissions);
        permissions.symbol = QStringLiteral("exclamationmark.triangle");
        rows.append(permissions);
    }
    if (!rows.last().separator)
        separator();
    rows.append(row("Check for Updates…", TrayCommand::checkForUpdates));
    rows.append(row("Report a Problem…", TrayCommand::reportProblem));
    rows.append(row("Send Feedback…", TrayCommand::sendFeedback));
    separator();
    auto settings = row("Settings…", TrayCommand::openSettings);
    settings.keys = chordText(modifierMask::command, QStringLiteral(","));
    rows.append(settings);
    separator();
    TrayMenuRow version;
    version.title = localizedFormat(QStringLiteral("Version %@"), {state.version});
    version.enabled = false;
    rows.append(version);
    auto quit = row("Quit Quorvel", TrayCommand::quit);
    quit.keys = chordText(modifierMask::command, QStringLiteral("Q"));
    rows.append(quit);
    return rows;
}

TrayIcon trayIcon(bool recording, std::optional<AppAction> listeningKind)
{
    if (recording)
        return {TrayIcon::Kind::recording, QStringLiteral("stop.circle.fill"),
                localizedText(QStringLiteral("Quorvel, recording"))};
    if (listeningKind == AppAction::dictate)
        return {TrayIcon::Kind::listening, QStringLiteral("mic.fill"),
                localizedText(QStringLiteral("Quorvel, listening"))};
    return {TrayIcon::Kind::style, {}, localizedText(QStringLiteral("Quorvel"))};
}

} // namespace quorvel
