#pragma once

#include "model/app_action.h"
#include "model/custom_action.h"
#include "model/prompt.h"
#include "model/settings/capture_choices.h"
#include "model/settings/look_choices.h"
#include "model/shortcut.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

class KeyboardLayout;

// What a chosen row of the tray menu asks for.
enum class TrayCommand {
    none, // the version line and the rows that only hold a submenu
    openHome,
    runAction, // `action`
    runWorkflow, // `value`: the workflow's id
    openPermissions,
    checkForUpdates,
    reportProblem,
    sendFeedback,
    openSettings,
    quit,
    pickLast,
    pickAsk,
    pickTarget, // `value`: the agent's bundle identifier
    pickClipboard,
    pickSound, // `value`: the sound's raw value
};

struct TrayMenuRow {
    bool separator = false;
    QString title;
    TrayCommand command = TrayCommand::none;
    std::optional<AppAction> action;
    QString value;
    QString keys; // the shortcut shown beside the title: "Ctrl+Shift+S"
    QString symbol; // a symbol image's name
    QIcon icon; // an agent's icon
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QList<TrayMenuRow> submenu;

    static TrayMenuRow separatorRow()
    {
        TrayMenuRow row;
        row.separator = true;
        return row;
    }
};

// One destination of the "Send to:" submenu.
struct TrayTarget {
    QString bundleID;
    QString name;
    QIcon icon; // null when the application has none
};

// Everything the tray menu is made from, read afresh each time it opens.
struct TrayMenuState {
    bool recording = false;
    std::optional<AppAction> listeningKind;
    QSet<Feature> features;
    QList<CustomAction> workflows;
    QList<Prompt> prompts;
    CustomAction::AppNamer appName;
    QMap<AppAction, Shortcut> shortcuts;
    const KeyboardLayout* layout = nullptr;

    bool clipboardOnly = false;
    bool askWhereToSend = false;
    std::optional<QString> pinnedTargetID;
    // The pinned application's name when it is running or installed.
    std::optional<QString> pinnedTargetName;
    UsualPlace usualPlace = UsualPlace::lastAI;
    std::optional<QString> usualTargetName;
    QList<TrayTarget> sendableTargets;
    RecordingSound recordingSound = RecordingSound::off;

    bool permissionsMissing = false;
    QString version;
};

// The rows of the tray menu, top to bottom.
QList<TrayMenuRow> trayMenuRows(const TrayMenuState& state);

// The title of the "Send to:" row and its submenu.
QString sendToTitle(const TrayMenuState& state);
QList<TrayMenuRow> sendToRows(const TrayMenuState& state);
// The "Sound in Recordings" submenu.
QList<TrayMenuRow> soundRows(RecordingSound current);

// The shortcut shown beside a row: only for a key whose name is one character.
QString keyEquivalent(const std::optional<Shortcut>& shortcut, const KeyboardLayout& layout);

// Workflows beyond this many get no row.
inline constexpr int trayWorkflowRows = 9;

// The tray icon by the state of the flow.
struct TrayIcon {
    enum class Kind { recording, listening, style };
    Kind kind = Kind::style;
    QString symbol; // for recording and listening
    QString description; // read to users of assistive technology
};
TrayIcon trayIcon(bool recording, std::optional<AppAction> listeningKind);

} // namespace quorvel
