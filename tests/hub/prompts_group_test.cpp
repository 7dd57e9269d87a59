// The prompts card: numbering over the usable prompts, the limit of nine, the choices of
// "Add automatically", and an editor that keeps its fields while the user types.

#include "hub/prompts/prompts_group.h"
#include "hub/prompts/prompt_editor.h"
#include "hub/workflows/hub_symbol_button.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/controls/keycap.h"
#include "panels/controls/styled_button.h"
#include "panels/dropdown/dropdown_list.h"
#include "support/sim_desktop_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace quorvel::test {
namespace {

Prompt promptWith(const QString& text, const QString& name = {})
{
    return Prompt{QUuid::createUuid(), name, text, std::nullopt};
}

class PromptsGroupTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    DropdownList lists{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                       [] { return ColorScheme::light; }};
    PromptsModel model{preferences};

    std::unique_ptr<PromptsGroup> makeGroup()
    {
        return std::make_unique<PromptsGroup>(preferences, lists, desktop.screens(), ColorScheme::light);
    }
    static QStringList capsOf(const PromptsGroup& group)
    {
        QStringList caps;
        for (const PromptEditor* editor : group.editors())
            caps << editor->numberCap()->face().text;
        return caps;
    }
};

TEST_F(PromptsGroupTest, promptsAreNumberedAmongTheUsableOnesAndABlankOneHasADash)
{
    QList<Prompt> nine;
    for (int index = 0; index < 9; ++index)
        nine << promptWith(QStringLiteral("Prompt %1").arg(index));
    nine[2].text = QString();
    nine[5].text = QStringLiteral(" \n\t ");
    preferences.setPrompts(nine);
    const QString dash(QChar(0x2013));
    QStringList labels;
    for (const Prompt& prompt : nine)
        labels << PromptsModel::numberLabel(prompt, nine);
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), dash, QStringLiteral("3"), QStringLiteral("4"),
                           dash, QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
    EXPECT_FALSE(model.canAdd()) << "blank prompts count towards nine";
    EXPECT_EQ(PromptsModel::numberLabel(promptWith(QStringLiteral("Not in the list")), nine), dash);
}

TEST_F(PromptsGroupTest, theAddRowStopsAtNineAndSaysWhy)
{
    QList<Prompt> eight;
    for (int index = 0; index < 8; ++index)
        eight << promptWith(QStringLiteral("Prompt %1").arg(index));
    preferences.setPrompts(eight);
    auto group = makeGroup();
    EXPECT_EQ(group->hintLabel()->text(), QStringLiteral("Up to nine."));
    EXPECT_TRUE(group->addButton()->isEnabled());

    group->addButton()->click();
    const QList<Prompt> nine = preferences.prompts();
    ASSERT_EQ(nine.size(), 9);
    EXPECT_FALSE(nine.last().id.isNull());
    EXPECT_TRUE(nine.last().name.isEmpty() && nine.last().text.isEmpty() && !nine.last().addTo);
    EXPECT_EQ(capsOf(*group).last(), QString(QChar(0x2013))) << "a new prompt has no number until it has text";
    EXPECT_EQ(group->hintLabel()->text(), QStringLiteral("Nine is as far as the number keys go."));
    EXPECT_FALSE(group->addButton()->isEnabled());
    model.add();
    EXPECT_EQ(preferences.prompts().size(), 9);

    group->editors().at(3)->deleteButton()->click();
    EXPECT_EQ(preferences.prompts().size(), 8);
    EXPECT_EQ(group->hintLabel()->text(), QStringLiteral("Up to nine."));
    EXPECT_TRUE(group->addButton()->isEnabled());
}

TEST_F(PromptsGroupTest, aStoredListLongerThanNineIsShownWhole)
{
    QList<Prompt> eleven;
    for (int index = 0; index < 11; ++index)
        eleven << promptWith(QStringLiteral("Prompt %1").arg(index));
    preferences.setPrompts(eleven);
    auto group = makeGroup();
    EXPECT_EQ(group->editors().size(), 11);
    EXPECT_EQ(capsOf(*group).mid(8),
              (QStringList{QStringLiteral("9"), QString(QChar(0x2013)), QString(QChar(0x2013))}));
    EXPECT_FALSE(group->addButton()->isEnabled());
}

TEST_F(PromptsGroupTest, typingIsStoredAtOnceAndRenumbersWithoutRemakingTheEditors)
{
    preferences.setPrompts({promptWith(QStringLiteral("First")), promptWith(QStringLiteral("Second")),
                            promptWith(QStringLiteral("Third"))});
    auto group = makeGroup();
    PromptEditor* first = group->editors().at(0);
    PromptEditor* third = group->editors().at(2);

    first->textField()->selectAll();
    first->textField()->textCursor().removeSelectedText();
    EXPECT_EQ(preferences.prompts().at(0).text, QString());
    EXPECT_EQ(capsOf(*group), (QStringList{QString(QChar(0x2013)), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(group->editors().at(0), first) << "the field being typed in stays";
    EXPECT_EQ(group->editors().at(2), third);

    third->nameField()->setFocus();
    third->nameField()->insert(QStringLiteral("Mine"));
    EXPECT_EQ(preferences.prompts().at(2).name, QStringLiteral("Mine"));
    EXPECT_EQ(third->deleteButton()->accessibleName(), QStringLiteral("Delete Mine"));
    EXPECT_EQ(third->nameField()->text(), QStringLiteral("Mine"));
}

TEST_F(PromptsGroupTest, theDeleteButtonIsNamedByThePromptsTitle)
{
    EXPECT_EQ(PromptsModel::deleteLabel(promptWith(QStringLiteral("Text"), QStringLiteral(" Review "))),
              QStringLiteral("Delete Review"));
    EXPECT_EQ(PromptsModel::deleteLabel(promptWith(QStringLiteral("\n  Why is this slow?\nMore"))),
              QStringLiteral("Delete Why is this slow?"));
    EXPECT_EQ(PromptsModel::deleteLabel(promptWith(QString())), QStringLiteral("Delete "));
}

TEST_F(PromptsGroupTest, addAutomaticallyOffersTheSendableKindsOnly)
{
    const Prompt prompt = promptWith(QStringLiteral("Explain"));
    preferences.setPrompts({prompt, promptWith(QStringLiteral("Also"))});
    auto group = makeGroup();
    PromptEditor::AddToChoice* choice = group->editors().at(0)->addToChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->currentTitle(), QStringLiteral("No, only when picked"));

    model.setAddTo(prompt.id, AppAction::page);
    EXPECT_EQ(preferences.prompts().at(0).addTo, AppAction::page);
    EXPECT_EQ(choice->selection(), std::optional(AppAction::page));
    model.setAddTo(preferences.prompts().at(1).id, AppAction::page);
    EXPECT_EQ(preferences.prompts().at(1).addTo, AppAction::page) << "two prompts may name one kind";
    for (const AppAction refused :
         {AppAction::palette, AppAction::dictate, AppAction::voiceCommand, AppAction::screenshotToClipboard,
          AppAction::repeatLast, AppAction::screenshotMarkup}) {
        model.setAddTo(prompt.id, refused);
        EXPECT_EQ(preferences.prompts().at(0).addTo, AppAction::page) << rawValue(refused).toStdString();
    }
    model.setAddTo(prompt.id, std::nullopt);
    EXPECT_EQ(preferences.prompts().at(0).addTo, std::nullopt);
    EXPECT_EQ(Prompt::addToChoices().size(), 11);
}

} // namespace
} // namespace quorvel::test
