#include "model/shortcut_check.h"
#include "support/sim_desktop_test.h"
#include "support/translation_table.h"

namespace quorvel::test {
namespace {

using ProblemKind = ShortcutProblem::Kind;
constexpr quint32 command = modifierMask::command;
constexpr quint32 shift = modifierMask::shift;
constexpr quint32 option = modifierMask::option;
constexpr quint32 control = modifierMask::control;

constexpr quint32 keyA = 0, keyC = 8, keyZ = 6, keyK = 40, keyF5 = 96, keySpace = 49, keyTab = 48;

class ShortcutCheckTest : public SimDesktopTest {
protected:
    const QUuid namedWorkflow = QUuid::createUuid();
    const QUuid blankWorkflow = QUuid::createUuid();
    const Prompt question{QUuid::createUuid(), QString(), QStringLiteral("Why?"), std::nullopt};

    QMap<AppAction, Shortcut> actionShortcuts{
        {AppAction::screenshot, {keyK, command | shift}},
        {AppAction::record, {keyC, command | option}},
    };
    QList<CustomAction> workflows{
        {namedWorkflow, QStringLiteral("  Ask ChatGPT "), AppAction::window, false, false, std::nullopt,
         CustomAction::Place::usual(), CustomAction::Ending::setting, Shortcut{keyA, command | control}},
        {blankWorkflow, QStringLiteral(" \n"), AppAction::screenshot, false, false, question.id,
         CustomAction::Place::app(QStringLiteral("com.openai.chat")), CustomAction::Ending::pasteAndSend,
         Shortcut{keyZ, command | control}},
    };
    QSet<Shortcut> systemShortcuts{{keySpace, command}, {keyTab, control}};

    std::optional<ShortcutProblem> check(Shortcut shortcut, std::optional<AppAction> action = AppAction::palette,
                                         std::optional<QUuid> workflowID = std::nullopt) const
    {
        return problemAmongWorkflows(shortcut, action, actionShortcuts, systemShortcuts, workflows, workflowID,
                                     {question}, [](const QString&) { return QStringLiteral("ChatGPT"); });
    }
};

TEST_F(ShortcutCheckTest, theFirstRuleAShortcutBreaksDecides)
{
    const struct {
        const char* what;
        Shortcut shortcut;
        std::optional<ShortcutProblem> problem;
    } cases[] = {
        {"F5 alone", {keyF5, 0}, std::nullopt},
        {"Shift-F5", {keyF5, shift}, std::nullopt},
        {"Option-A", {keyA, option}, ShortcutProblem::of(ProblemKind::needsModifier)},
        {"Shift-Space", {keySpace, shift}, ShortcutProblem::of(ProblemKind::needsModifier)},
        {"A alone", {keyA, 0}, ShortcutProblem::of(ProblemKind::needsModifier)},
        {"Control-K", {keyK, control}, std::nullopt},
        {"another action's", {keyK, command | shift}, ShortcutProblem::usedBy(AppAction::screenshot)},
        {"an action's that is also reserved", {keyC, command | option}, ShortcutProblem::usedBy(AppAction::record)},
        {"a named workflow's", {keyA, command | control}, ShortcutProblem::usedBy(QStringLiteral("Ask ChatGPT"))},
        {"a blank-named workflow's",
         {keyZ, command | control},
         ShortcutProblem::usedBy(QStringLiteral("Area of the screen, with “Why?”, to ChatGPT, sent"))},
        {"the system's", {keySpace, command}, ShortcutProblem::of(ProblemKind::usedBySystem)},
        {"the system's, with Control", {keyTab, control}, ShortcutProblem::of(ProblemKind::usedBySystem)},
        {"Command-C", {keyC, command}, ShortcutProblem::of(ProblemKind::neededEverywhere)},
        {"Command-Tab", {keyTab, command}, ShortcutProblem::of(ProblemKind::neededEverywhere)},
        {"Shift-Command-Z", {keyZ, command | shift}, ShortcutProblem::of(ProblemKind::neededEverywhere)},
        {"Option-Command-Z", {keyZ, command | option}, std::nullopt},
    };
    for (const auto& example : cases)
        EXPECT_EQ(check(example.shortcut), example.problem) << example.what;
}

TEST_F(ShortcutCheckTest, theActionOrWorkflowBeingSetIsNotInItsOwnWay)
{
    EXPECT_EQ(check({keyK, command | shift}, AppAction::screenshot), std::nullopt);
    EXPECT_EQ(check({keyK, command | shift}, std::nullopt), ShortcutProblem::usedBy(AppAction::screenshot))
        << "setting a workflow's shortcut, every action counts";
    EXPECT_EQ(check({keyA, command | control}, std::nullopt, namedWorkflow), std::nullopt);
    EXPECT_EQ(check({keyZ, command | control}, std::nullopt, namedWorkflow)->kind, ProblemKind::usedByCustom);
}

TEST_F(ShortcutCheckTest, earlierRulesWinOverTheSystemAndTheReservedOnes)
{
    systemShortcuts.insert({keyC, command});
    EXPECT_EQ(check({keyC, command}), ShortcutProblem::of(ProblemKind::usedBySystem));
    actionShortcuts.insert(AppAction::clipboard, {keyC, command});
    EXPECT_EQ(check({keyC, command}), ShortcutProblem::usedBy(AppAction::clipboard));
}

TEST_F(ShortcutCheckTest, onlyEnabledSystemShortcutsAreReadAndExactlyAsGiven)
{
    desktop.shortcuts().setHotKeys(
        {{keySpace, command, true}, {keyTab, command | 0x20000, true}, {keyK, control, false}});
    EXPECT_EQ(readSystemShortcuts(desktop.systemShortcuts()),
              (QSet<Shortcut>{{keySpace, command}, {keyTab, command | 0x20000}}));

    systemShortcuts = readSystemShortcuts(desktop.systemShortcuts());
    EXPECT_EQ(check({keySpace, command}), ShortcutProblem::of(ProblemKind::usedBySystem));
    EXPECT_EQ(check({keyK, control}), std::nullopt) << "a disabled entry holds nothing";
    EXPECT_EQ(check({keyTab, command})->kind, ProblemKind::neededEverywhere) << "no masking of other bits";

    desktop.shortcuts().setUnreadable();
    EXPECT_TRUE(readSystemShortcuts(desktop.systemShortcuts()).isEmpty());
}

TEST(ShortcutProblemTest, everyProblemHasItsMessage)
{
    const struct {
        ShortcutProblem problem;
        const char* message;
    } cases[] = {
        {ShortcutProblem::usedBy(AppAction::screenshot), "Already used for “Screenshot an area”."},
        {ShortcutProblem::usedBy(QStringLiteral("Ask ChatGPT")), "Already used for “Ask ChatGPT”."},
        {ShortcutProblem::of(ProblemKind::needsModifier),
         "Add Ctrl or Super. Without one, this key would be taken from every app."},
        {ShortcutProblem::of(ProblemKind::usedBySystem), "Your desktop already uses this shortcut."},
        {ShortcutProblem::of(ProblemKind::neededEverywhere),
         "Every app needs this one for copying, pasting or closing things. Choose another."},
        {ShortcutProblem::of(ProblemKind::takenByAnotherApp), "Another app has this shortcut. Choose a different one."},
    };
    for (const auto& example : cases)
        EXPECT_EQ(example.problem.message(), QString::fromUtf8(example.message));

    const ScopedTranslations polish({{QStringLiteral("Already used for “%@”."), QStringLiteral("Już użyty w „%@”.")},
                                     {QStringLiteral("Screenshot an area"), QStringLiteral("Zrzut obszaru")}});
    EXPECT_EQ(ShortcutProblem::usedBy(AppAction::screenshot).message(),
              QStringLiteral("Już użyty w\u00A0„Zrzut obszaru”."));
    EXPECT_NE(ShortcutProblem::usedBy(QStringLiteral("a")), ShortcutProblem::usedBy(QStringLiteral("b")));
}

} // namespace
} // namespace quorvel::test
