#include "flow/quick_picker_host.h"
#include "flow_fixture.h"
#include "model/history/handoffs_folder.h"
#include "sendlist/picker_model.h"
#include "sendlist/quick_picker_view.h"

#include <QFile>
#include <QTest>

namespace quorvel::test {
namespace {

AgentTarget app(const QString& name)
{
    return AgentTarget{QStringLiteral("org.example.") + name.toLower(), name, false, std::nullopt, std::nullopt};
}

QString describe(const PickerKey::Effect& effect)
{
    if (std::holds_alternative<PickerKey::Pass>(effect))
        return QStringLiteral("pass");
    if (std::holds_alternative<PickerKey::Ignore>(effect))
        return QStringLiteral("ignore");
    if (const auto* pick = std::get_if<PickerKey::Pick>(&effect))
        return QStringLiteral("pick %1").arg(pick->row);
    if (std::holds_alternative<PickerKey::Save>(effect))
        return QStringLiteral("save");
    if (std::holds_alternative<PickerKey::Cancel>(effect))
        return QStringLiteral("cancel");
    return QStringLiteral("highlight %1").arg(std::get<PickerKey::Highlight>(effect).row);
}

TEST(PickerKeyTest, theHostsKeyTable)
{
    struct Case {
        const char* name;
        quint16 keyCode;
        std::optional<QString> label;
        std::optional<int> digit;
        int index;
        bool hasFolder;
        const char* effect;
    };
    const std::optional<QString> none;
    const QList<Case> cases = {
        {"Return picks the highlighted row", 36, none, std::nullopt, 1, true, "pick 1"},
        {"keypad Enter too", 76, none, std::nullopt, 0, false, "pick 0"},
        {"Return on the folder row saves", 36, none, std::nullopt, 2, true, "save"},
        {"Return on no row does nothing", 36, none, std::nullopt, 2, false, "ignore"},
        {"Escape cancels", 53, none, std::nullopt, 0, true, "cancel"},
        {"Down moves on", 125, none, std::nullopt, 0, false, "highlight 1"},
        {"Down reaches the folder row", 125, none, std::nullopt, 1, true, "highlight 2"},
        {"Down stops at the last row", 125, none, std::nullopt, 1, false, "highlight 1"},
        {"Up stops at the first row", 126, none, std::nullopt, 0, true, "highlight 0"},
        {"S saves from any row", 1, QStringLiteral("S"), std::nullopt, 0, false, "save"},
        {"a digit picks its row", 19, QStringLiteral("2"), 2, 0, false, "pick 1"},
        {"a digit beyond the rows passes on", 20, QStringLiteral("3"), 3, 0, true, "pass"},
        {"other keys pass on", 0, QStringLiteral("A"), std::nullopt, 0, true, "pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerModel model({app(QStringLiteral("One")), app(QStringLiteral("Two"))}, std::nullopt, std::nullopt);
        model.hasFolder = c.hasFolder;
        model.setIndex(c.index);
        EXPECT_EQ(describe(PickerKey::effect(c.keyCode, c.label, c.digit, model)), QString::fromUtf8(c.effect));
    }
}

class QuickPickerHostTest : public FlowTest {
protected:
    QuickPickerHostTest()
    {
        RouteSteps& steps = flow.routeSteps();
        steps.handOff = [this](const Payload&, const std::optional<AgentTarget>& target, const auto&, bool send) {
            calls << QStringLiteral("handOff(%1, send %2)")
                         .arg(target ? target->name : QString(), send ? QStringLiteral("on") : QStringLiteral("off"));
        };
        steps.saveToFolder = [this](const QList<Payload>& items, const auto&, bool) {
            calls << QStringLiteral("saveToFolder(%1 items)").arg(items.size());
        };
        steps.showHandoffOutcome = [this](const HandoffReport& report) {
            const auto* failure = std::get_if<HandoffFailure>(&report.outcome.value);
            calls << (failure && failure->kind() == HandoffFailure::Kind::couldNotWriteClipboard
                          ? QStringLiteral("couldNotWriteClipboard")
                          : QStringLiteral("other outcome"));
        };
    }

    QuickPickerView* view()
    {
        FloatingPanel* panel = flow.panels().preview.panel();
        return panel ? qobject_cast<QuickPickerView*>(panel->content()) : nullptr;
    }
    void press(Qt::Key key, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(flow.panels().preview.panel(), &event);
    }
    void showTwo()
    {
        auto model = std::make_shared<PickerModel>(
            QList<AgentTarget>{app(QStringLiteral("One")), app(QStringLiteral("Two"))}, std::nullopt, std::nullopt);
        flow.showQuickPicker(picture, std::nullopt, model);
    }

    const Payload picture = Payload::Image{QByteArray("png"), QSizeF(10, 10), std::nullopt};
    QStringList calls;
};

TEST_F(QuickPickerHostTest, onlyThePickerOfEveryDestinationOffersTheFolder)
{
    flow.showQuickPicker(picture, std::nullopt, nullptr);
    ASSERT_TRUE(view());
    EXPECT_TRUE(view()->model()->hasFolder);
    ASSERT_FALSE(view()->rows().isEmpty());
    EXPECT_TRUE(view()->rows().last().isFolder());

    showTwo();
    ASSERT_TRUE(view());
    EXPECT_FALSE(view()->model()->hasFolder);
    EXPECT_EQ(view()->rows().size(), 2) << "two agents, no \"Save in\" row";
    press(Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("saveToFolder(1 items)")}) << "S still saves, as the table says";
}

TEST_F(QuickPickerHostTest, keysPickMoveAndCancel)
{
    preferences.setAfterPaste(AfterPaste::pasteAndSend);
    showTwo();
    press(Qt::Key_Down);
    EXPECT_EQ(view()->model()->index(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Two, send on)")});
    EXPECT_FALSE(flow.panels().preview.isShown());

    calls.clear();
    flow.routing().sendFlipped = true;
    showTwo();
    press(Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(One, send off)")});
}

TEST_F(QuickPickerHostTest, escapeDropsTheFollowUpsAndTheOwnRecording)
{
    const auto movie =
        HandoffsFolder::save(QByteArray("movie"), QStringLiteral("Quorvel Recording"), QStringLiteral("mov"));
    ASSERT_TRUE(movie);
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("note")}};
    flow.showQuickPicker(
        Payload::Video{*movie, true}, std::nullopt,
        std::make_shared<PickerModel>(QList<AgentTarget>{app(QStringLiteral("One"))}, std::nullopt, std::nullopt));
    press(Qt::Key_Escape);
    EXPECT_FALSE(flow.panels().preview.isShown());
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
    EXPECT_FALSE(QFile::exists(movie->toLocalFile()));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(QuickPickerHostTest, aClickElsewhereOnlyClosesThePicker)
{
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("note")}};
    showTwo();
    desktop.otherApplicationsInput().clickElsewhere({5, 5});
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(flow.panels().preview.isShown());
    EXPECT_EQ(flow.routing().pendingFollowUps.size(), 1);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(QuickPickerHostTest, copyInsteadIsNeverToldAsCopiedWhenTheClipboardRefused)
{
    showTwo();
    desktop.clipboard().setRefusesWrites(true);
    for (QAbstractButton* button : view()->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Copy instead"))
            button->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("couldNotWriteClipboard")});
    EXPECT_TRUE(flow.panels().preview.isShown()) << "the user can still choose another way";
    EXPECT_EQ(resultView(), nullptr);
    EXPECT_TRUE(history.entries().isEmpty());

    calls.clear();
    desktop.clipboard().setRefusesWrites(false);
    showTwo();
    for (QAbstractButton* button : view()->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Copy instead"))
            button->click();
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Copied"));
    EXPECT_EQ(resultView()->fields().lifetime, 2.5);
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Copied"));
}

// The setup's copy of the picker lists what the real one would, and none of its buttons
// sends, copies, saves or closes anything.
TEST_F(QuickPickerHostTest, thePreviewListsTheDestinationsAndItsChoicesDoNothing)
{
    desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    desktop.apps().launch(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    registry.refresh();
    std::unique_ptr<QWidget> preview(
        flow.quickPickerPreview(Payload::Text{QStringLiteral("Payment step lost 6 971 people.")}, ColorScheme::light));
    auto* picker = qobject_cast<QuickPickerView*>(preview.get());
    ASSERT_TRUE(picker);
    QStringList names;
    for (const PickerRow& row : picker->rows()) {
        ASSERT_FALSE(row.isFolder()) << "nothing is saved from a preview";
        names.append(row.target->name);
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("ChatGPT"), QStringLiteral("Editor")}));

    const auto clipboardBefore = desktop.clipboard().changeCount();
    for (QAbstractButton* button : picker->findChildren<QAbstractButton*>())
        button->click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(desktop.clipboard().changeCount(), clipboardBefore);
    EXPECT_FALSE(flow.panels().preview.isShown());
    EXPECT_EQ(resultView(), nullptr);
    EXPECT_TRUE(history.entries().isEmpty());
}

} // namespace
} // namespace quorvel::test
