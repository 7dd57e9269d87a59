// The Workflows page as the user meets it: the empty state, cards, the editor in a card's
// place and its shortcut field, over the simulated desktop.

#include "workflows_fixture.h"

#include "hub/workflows/custom_action_editor.h"
#include "hub/workflows/hub_symbol_button.h"
#include "hub/workflows/workflow_row.h"
#include "hub/workflows/workflow_shortcut_field.h"
#include "hub/workflows/workflows_page.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown.h"

#include <QLabel>
#include <QLineEdit>

namespace quorvel::test {
namespace {

constexpr quint32 ctrlAltMask = modifierMask::command | modifierMask::option;

class WorkflowsPageTest : public WorkflowsFixture {
protected:
    std::unique_ptr<WorkflowListView> makeList()
    {
        return std::make_unique<WorkflowListView>(list, editorServices(), kit());
    }
    static WorkflowRow* cardAt(const WorkflowListView& view, int index)
    {
        return qobject_cast<WorkflowRow*>(view.elements().at(index));
    }
};

TEST_F(WorkflowsPageTest, theEmptyPageOffersTheReadyMadeOnesAndABlankOneOpensItsEditor)
{
    auto view = makeList();
    ASSERT_EQ(view->emptyStateButtons().size(), 5) << "four ready-made ones and a blank one";
    EXPECT_EQ(view->emptyStateButtons().at(2)->accessibleName(), QStringLiteral("Add Record an area"));
    EXPECT_EQ(view->note(), nullptr);

    view->emptyStateButtons().at(2)->click();
    ASSERT_EQ(view->elements().size(), 1);
    WorkflowRow* card = cardAt(*view, 0);
    ASSERT_NE(card, nullptr) << "a ready-made one comes as a card";
    EXPECT_EQ(card->title(), QStringLiteral("Record an area"));
    EXPECT_EQ(card->moveUpButton(), nullptr) << "the first card cannot move up";

    list.deleteWorkflow(preferences.customActions().at(0).id);
    ASSERT_EQ(view->emptyStateButtons().size(), 5) << "the empty state comes back";
    view->emptyStateButtons().last()->click();
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->nameField()->text(), QString());
    EXPECT_EQ(view->editor()->nameField()->placeholderText(), view->editor()->model().summary());
    EXPECT_EQ(view->editor()->nameField()->accessibleName(), QStringLiteral("Name of workflow 1"));
    EXPECT_EQ(view->editor()->moveUpButton(), nullptr);
}

TEST_F(WorkflowsPageTest, typingANameKeepsTheEditorAndDoneShowsTheCard)
{
    store(named(QStringLiteral("First")));
    auto view = makeList();
    list.addBlank();
    CustomActionEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->moveUpButton(), nullptr);
    editor->nameField()->setFocus();
    editor->nameField()->insert(QStringLiteral("Bug"));
    editor->nameField()->insert(QStringLiteral(" reports"));
    EXPECT_EQ(view->editor(), editor) << "each keystroke is stored without remaking the editor";
    EXPECT_EQ(preferences.customActions().at(1).name, QStringLiteral("Bug reports"));
    EXPECT_EQ(editor->deleteButton()->accessibleName(), QStringLiteral("Delete Bug reports"));

    editor->doneButton()->click();
    EXPECT_EQ(view->editor(), nullptr);
    EXPECT_EQ(cardAt(*view, 1)->title(), QStringLiteral("Bug reports"));
    ASSERT_TRUE(cardAt(*view, 1)->summary().has_value());

    // Moving it up from its card; then its editor has no move-up button and shows 1.
    cardAt(*view, 1)->moveUpButton()->click();
    EXPECT_EQ(preferences.customActions().at(0).name, QStringLiteral("Bug reports"));
    cardAt(*view, 0)->changeButton()->click();
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->moveUpButton(), nullptr);
    EXPECT_EQ(view->editor()->nameField()->accessibleName(), QStringLiteral("Name of workflow 1"));

    // Clearing the name: the card is titled by what it does, with no second line.
    view->editor()->nameField()->selectAll();
    view->editor()->nameField()->del();
    view->editor()->doneButton()->click();
    EXPECT_EQ(cardAt(*view, 0)->title(), list.summary(preferences.customActions().at(0)));
    EXPECT_EQ(cardAt(*view, 0)->summary(), std::nullopt);
}

TEST_F(WorkflowsPageTest, theEditorsRowsComeAndGoWithThePlace)
{
    const CustomAction workflow = store(named(QStringLiteral("Area")));
    auto view = makeList();
    list.openEditor(workflow.id);
    CustomActionEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->markUpSwitch(), nullptr);
    EXPECT_NE(editor->promptChoice(), nullptr);
    EXPECT_NE(editor->endingChoice(), nullptr);

    editor->markUpSwitch()->click();
    EXPECT_TRUE(preferences.customActions().at(0).markUp);
    editor->model().setPlace(CustomAction::Place::clipboard());
    EXPECT_EQ(editor->markUpSwitch(), nullptr);
    EXPECT_EQ(editor->voiceSwitch(), nullptr);
    EXPECT_EQ(editor->promptChoice(), nullptr);
    EXPECT_EQ(editor->endingChoice(), nullptr);
    EXPECT_EQ(editor->placeChoice()->currentTitle(), QStringLiteral("The clipboard only"));
    editor->model().setPlace(CustomAction::Place::usual());
    ASSERT_NE(editor->markUpSwitch(), nullptr);
    EXPECT_TRUE(editor->markUpSwitch()->isChecked()) << "kept while it was not shown";
}

TEST_F(WorkflowsPageTest, theEndingChoiceShowsTheGeneralSettingWhole)
{
    const CustomAction workflow = store(named(QStringLiteral("Area")));
    auto view = makeList();
    for (const AfterPaste general : {AfterPaste::pasteOnly, AfterPaste::pasteAndSend, AfterPaste::choose}) {
        preferences.setAfterPaste(general);
        list.openEditor(workflow.id);
        CustomActionEditor* editor = view->editor();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->endingChoice(), nullptr);
        QList<DropdownRow> rows;
        for (const auto& choice : editor->model().endingChoices())
            rows.append(DropdownRow{choice.title});
        EXPECT_DOUBLE_EQ(editor->endingChoice()->labelWidth(), dropdownLabelWidth(rows, {}, 1e6, std::nullopt))
            << editor->endingChoice()->currentTitle().toStdString() << " is shown whole";
    }
}

TEST_F(WorkflowsPageTest, theShortcutFieldKeepsRecordingThroughAProblemAndEscapeClearsIt)
{
    CustomAction other = named(QStringLiteral("Bug reports"));
    other.shortcut = Shortcut{26, ctrlAltMask};
    store(other);
    const CustomAction mine = store(named(QStringLiteral("Mine")));
    auto view = makeList();
    list.openEditor(mine.id);
    CustomActionEditor* editor = view->editor();
    ASSERT_NE(editor, nullptr);
    WorkflowShortcutField* field = editor->shortcutField();
    EXPECT_EQ(field->text(), QStringLiteral("None"));
    EXPECT_TRUE(editor->shortcutMessage()->isHidden());

    field->click();
    ASSERT_TRUE(field->isRecording());
    recorder.keyDown(KeyPress{26, keyFlag::command | keyFlag::option});
    EXPECT_TRUE(field->isRecording()) << "a refused chord keeps the field recording";
    EXPECT_FALSE(editor->shortcutMessage()->isHidden());
    EXPECT_TRUE(editor->shortcutMessage()->text().contains(QStringLiteral("Bug reports")));
    EXPECT_EQ(preferences.customActions().at(1).shortcut, std::nullopt);

    recorder.keyDown(KeyPress{53, 0}); // Escape
    EXPECT_FALSE(field->isRecording());
    EXPECT_TRUE(editor->shortcutMessage()->isHidden());

    field->click();
    recorder.keyDown(KeyPress{28, keyFlag::command | keyFlag::option});
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(preferences.customActions().at(1).shortcut, (Shortcut{28, ctrlAltMask}));
    EXPECT_EQ(editor->shortcutField(), field) << "storing the shortcut keeps the editor";
    EXPECT_TRUE(desktop.hotKeyRegistry().press(28, ctrlAltMask)) << "it works at once";

    field->click();
    recorder.keyDown(KeyPress{117, 0}); // the PC's Delete key
    EXPECT_EQ(preferences.customActions().at(1).shortcut, std::nullopt);
    EXPECT_EQ(field->text(), QStringLiteral("None"));

    // A second click on the field stops its recording, as the Shortcuts page's cap does.
    field->click();
    ASSERT_TRUE(field->isRecording());
    field->click();
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(field->text(), QStringLiteral("None"));
}

TEST_F(WorkflowsPageTest, atNineBothAddControlsAreDisabled)
{
    for (int count = 0; count < 8; ++count)
        store(named(QStringLiteral("Workflow %1").arg(count + 1)));
    auto view = makeList();
    EXPECT_TRUE(view->addButton()->isEnabled());
    EXPECT_TRUE(view->readyMadeButton()->isEnabled());
    view->addButton()->click();
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_FALSE(view->addButton()->isEnabled());
    EXPECT_FALSE(view->readyMadeButton()->isEnabled());
    EXPECT_EQ(view->note()->text(), QStringLiteral("Nine is as far as the number keys go."));
    view->editor()->deleteButton()->click();
    EXPECT_EQ(view->editor(), nullptr);
    EXPECT_TRUE(view->addButton()->isEnabled());
}

} // namespace
} // namespace quorvel::test
