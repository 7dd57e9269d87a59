#include "app/tray_menu_model.h"
#include "platform/sim/sim_keyboard_layout.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace {

using namespace quorvel;

constexpr quint32 keyS = 1;
constexpr quint32 keyF5 = 96;

QStringList titles(const QList<TrayMenuRow>& rows)
{
    QStringList shown;
    for (const auto& row : rows)
        shown.append(row.separator ? QStringLiteral("---") : row.title);
    return shown;
}

const TrayMenuRow* find(const QList<TrayMenuRow>& rows, const QString& title)
{
    for (const auto& row : rows)
        if (!row.separator && row.title == title)
            return &row;
    return nullptr;
}

QStringList checked(const QList<TrayMenuRow>& rows)
{
    QStringList marked;
    for (const auto& row : rows)
        if (row.checked)
            marked.append(row.title);
    return marked;
}

CustomAction workflow(const QString& name)
{
    CustomAction made;
    made.id = QUuid::createUuid();
    made.name = name;
    return made;
}

class TrayMenuModel : public ::testing::Test {
protected:
    TrayMenuModel()
    {
        state.features = allFeaturesForTest();
        state.layout = &layout;
        state.version = QStringLiteral("1.4 (7)");
        state.sendableTargets = {{QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Agent One"), {}},
                                 {QStringLiteral("com.openai.chat"), QStringLiteral("Agent Two"), {}}};
    }
    static QSet<Feature> allFeaturesForTest()
    {
        return {Feature::screenshots, Feature::recordings, Feature::text,
                Feature::pages,       Feature::files,      Feature::voice};
    }

    sim::SimKeyboardLayout layout;
    TrayMenuState state;
};

TEST_F(TrayMenuModel, withEveryFeatureOffTheFixedRowsAndTheClipboardRemain)
{
    state.features.clear();
    const QStringList expected = {
        QStringLiteral("Open Quorvel"),
        QStringLiteral("---"),
        QStringLiteral("Open the Send List"),
        QStringLiteral("---"),
        menuTitle(AppAction::clipboard),
        QStringLiteral("---"),
        QStringLiteral("Send to: Last AI App"),
        QStringLiteral("Sound in Recordings"),
        QStringLiteral("---"),
        QStringLiteral("Check for Updates…"),
        QStringLiteral("Report a Problem…"),
        QStringLiteral("Send Feedback…"),
        QStringLiteral("---"),
        QStringLiteral("Settings…"),
        QStringLiteral("---"),
        QStringLiteral("Version 1.4 (7)"),
        QStringLiteral("Quit Quorvel"),
    };
    EXPECT_EQ(titles(trayMenuRows(state)), expected);
    EXPECT_FALSE(find(trayMenuRows(state), QStringLiteral("Version 1.4 (7)"))->enabled);
}

TEST_F(TrayMenuModel, aRecordingPutsItsStopRowRightAfterOpenWithoutKeys)
{
    state.recording = true;
    state.shortcuts.insert(AppAction::record, Shortcut{keyS, modifierMask::command | modifierMask::shift});
    const auto rows = trayMenuRows(state);
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows[2].title, QStringLiteral("Stop Recording"));
    EXPECT_EQ(rows[2].action, AppAction::record);
    EXPECT_TRUE(rows[2].keys.isEmpty());
    EXPECT_TRUE(rows[3].separator);
    const auto* recordRow = find(rows, menuTitle(AppAction::record));
    ASSERT_NE(recordRow, nullptr);
    EXPECT_EQ(recordRow->keys, QStringLiteral("Ctrl+Shift+S"));
}

TEST_F(TrayMenuModel, onlyDictationListeningRetitlesTheDictateRow)
{
    struct Case {
        std::optional<AppAction> listening;
        bool stopShown;
    };
    for (const auto& [listening, stopShown] :
         {Case{AppAction::dictate, true}, Case{AppAction::voiceCommand, false}, Case{std::nullopt, false}}) {
        state.listeningKind = listening;
        const auto rows = trayMenuRows(state);
        EXPECT_EQ(find(rows, QStringLiteral("Stop Dictating")) != nullptr, stopShown);
        EXPECT_EQ(find(rows, menuTitle(AppAction::dictate)) == nullptr, stopShown);
    }
}

TEST_F(TrayMenuModel, keyEquivalentsOnlyForOneCharacterKeys)
{
    struct Case {
        Shortcut shortcut;
        QString shown;
    };
    const Case cases[] = {
        {{keyS, modifierMask::command | modifierMask::shift}, QStringLiteral("Ctrl+Shift+S")},
        {{keyS, modifierMask::option | modifierMask::control}, QStringLiteral("Super+Alt+S")},
        {{keyF5, modifierMask::command}, QString()},
    };
    for (const auto& [shortcut, shown] : cases) {
        state.shortcuts.insert(AppAction::screenshot, shortcut);
        auto flow = workflow(QStringLiteral("Flow"));
        flow.shortcut = shortcut;
        state.workflows = {flow};
        const auto rows = trayMenuRows(state);
        EXPECT_EQ(find(rows, menuTitle(AppAction::screenshot))->keys, shown);
        EXPECT_EQ(find(rows, QStringLiteral("Flow"))->keys, shown);
    }
}

TEST_F(TrayMenuModel, onlyTheFirstNineWorkflowsGetRowsAndABlankNameShowsTheSummary)
{
    for (int index = 0; index < 12; ++index)
        state.workflows.append(workflow(QStringLiteral("Workflow %1").arg(index + 1)));
    state.workflows[1].name = QStringLiteral("  \n ");
    const auto rows = trayMenuRows(state);
    QStringList workflowTitles;
    for (const auto& row : rows)
        if (row.command == TrayCommand::runWorkflow) {
            workflowTitles.append(row.title);
            EXPECT_EQ(row.symbol, QStringLiteral("bolt"));
        }
    ASSERT_EQ(workflowTitles.size(), trayWorkflowRows);
    EXPECT_EQ(workflowTitles[0], QStringLiteral("Workflow 1"));
    EXPECT_EQ(workflowTitles[1], state.workflows[1].summary(state.prompts));
    EXPECT_FALSE(workflowTitles[1].trimmed().isEmpty());
    EXPECT_EQ(workflowTitles[8], QStringLiteral("Workflow 9"));
    const auto* first = find(rows, QStringLiteral("Workflow 1"));
    EXPECT_EQ(QUuid::fromString(first->value), state.workflows[0].id);
}

TEST_F(TrayMenuModel, missingPermissionsAddTheirRowOtherwiseOneSeparatorBeforeUpdates)
{
    const auto before = [](const QList<TrayMenuRow>& rows) {
        const auto updates = titles(rows).indexOf(QStringLiteral("Check for Updates…"));
        return titles(rows).mid(updates - 3, 3);
    };
    EXPECT_EQ(before(trayMenuRows(state)),
              (QStringList{QStringLiteral("Send to: Last AI App"), QStringLiteral("Sound in Recordings"),
                           QStringLiteral("---")}));
    state.permissionsMissing = true;
    const auto rows = trayMenuRows(state);
    EXPECT_EQ(before(rows),
              (QStringList{QStringLiteral("---"), QStringLiteral("Permissions Needed…"), QStringLiteral("---")}));
    EXPECT_EQ(find(rows, QStringLiteral("Permissions Needed…"))->symbol, QStringLiteral("exclamationmark.triangle"));
}

TEST_F(TrayMenuModel, sendToTitleAndCheckMarksFollowOnePrecedence)
{
    const QString agent = QStringLiteral("com.openai.chat");
    struct Case {
        bool clipboardOnly;
        bool ask;
        std::optional<QString> pinned;
        std::optional<QString> pinnedName;
        UsualPlace place;
        std::optional<QString> usualName;
        QString title;
        QStringList marked;
    };
    const Case cases[] = {
        {true,
         true,
         agent,
         QStringLiteral("Agent Two"),
         UsualPlace::lastAI,
         {},
         QStringLiteral("Send to: Clipboard Only"),
         {QStringLiteral("Clipboard Only")}},
        {false,
         true,
         agent,
         QStringLiteral("Agent Two"),
         UsualPlace::lastAI,
         {},
         QStringLiteral("Send to: Ask Each Time"),
         {QStringLiteral("Ask Each Time")}},
        {false,
         false,
         agent,
         QStringLiteral("Agent Two"),
         UsualPlace::lastAI,
         {},
         QStringLiteral("Send to: Agent Two"),
         {QStringLiteral("Agent Two")}},
        // Installed but no longer sendable: named in the title, checked nowhere.
        {false,
         false,
         QStringLiteral("org.gone"),
         QStringLiteral("Gone"),
         UsualPlace::lastAI,
         {},
         QStringLiteral("Send to: Gone"),
         {}},
        // Neither running nor installed: the usual place speaks.
        {false,
         false,
         QStringLiteral("org.gone"),
         {},
         UsualPlace::lastApp,
         {},
         QStringLiteral("Send to: Last App"),
         {}},
        {false,
         false,
         {},
         {},
         UsualPlace::lastApp,
         {},
         QStringLiteral("Send to: Last App"),
         {QStringLiteral("Last App Used")}},
        {false,
         false,
         {},
         {},
         UsualPlace::lastAI,
         QStringLiteral("Agent One"),
         QStringLiteral("Send to: Last AI App (Agent One)"),
         {QStringLiteral("Last AI App Used")}},
    };
    for (const auto& entry : cases) {
        state.clipboardOnly = entry.clipboardOnly;
        state.askWhereToSend = entry.ask;
        state.pinnedTargetID = entry.pinned;
        state.pinnedTargetName = entry.pinnedName;
        state.usualPlace = entry.place;
        state.usualTargetName = entry.usualName;
        EXPECT_EQ(sendToTitle(state), entry.title);
        EXPECT_EQ(checked(sendToRows(state)), entry.marked) << entry.title.toStdString();
    }
}

TEST_F(TrayMenuModel, sendToRowsListTheTargetsBetweenSeparators)
{
    EXPECT_EQ(titles(sendToRows(state)),
              (QStringList{QStringLiteral("Last AI App Used"), QStringLiteral("Ask Each Time"), QStringLiteral("---"),
                           QStringLiteral("Agent One"), QStringLiteral("Agent Two"), QStringLiteral("---"),
                           QStringLiteral("Clipboard Only")}));
    EXPECT_EQ(sendToRows(state)[4].value, QStringLiteral("com.openai.chat"));
}

TEST_F(TrayMenuModel, theSoundMatchingTheSettingIsTheOnlyOneChecked)
{
    const auto rows = soundRows(RecordingSound::microphone);
    EXPECT_EQ(
        titles(rows),
        (QStringList{QStringLiteral("No sound"), QStringLiteral("Microphone"), QStringLiteral("Computer sound")}));
    EXPECT_EQ(checked(rows), QStringList{QStringLiteral("Microphone")});
    EXPECT_EQ(rows[2].value, QStringLiteral("computer"));
}

TEST(TrayIconChoice, recordingWinsOverDictationAndAVoiceCommandKeepsTheOrdinaryIcon)
{
    EXPECT_EQ(trayIcon(true, AppAction::dictate).kind, TrayIcon::Kind::recording);
    EXPECT_EQ(trayIcon(true, AppAction::dictate).description, QStringLiteral("Quorvel, recording"));
    EXPECT_EQ(trayIcon(false, AppAction::dictate).kind, TrayIcon::Kind::listening);
    EXPECT_EQ(trayIcon(false, AppAction::voiceCommand).kind, TrayIcon::Kind::style);
    EXPECT_EQ(trayIcon(false, std::nullopt).description, QStringLiteral("Quorvel"));
}

} // namespace
