#include "capture/concealed_texts.h"
#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "panels/bundled_fonts.h"
#include "panels/controls/keycap.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"
#include "sendlist/picker_model.h"
#include "sendlist/picker_rows.h"
#include "sendlist/quick_picker_view.h"
#include "support/sim_desktop_test.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>

namespace quorvel::test {
namespace {

AgentTarget app(const QString& name)
{
    return AgentTarget{QStringLiteral("org.example.") + name.toLower(), name, false, std::nullopt, std::nullopt};
}

AgentTarget tab(const QString& name)
{
    AgentTarget target{QStringLiteral("com.google.Chrome"), name, false, WebTab{1, 1, name, QString()}, std::nullopt};
    return target;
}

QList<AgentTarget> apps(int count, const QString& prefix = QStringLiteral("Agent"))
{
    QList<AgentTarget> list;
    for (int i = 1; i <= count; ++i)
        list << app(prefix + QString::number(i));
    return list;
}

QStringList namesOf(const QList<AgentTarget>& targets)
{
    QStringList names;
    for (const AgentTarget& target : targets)
        names << target.name;
    return names;
}

// Chat tabs read on demand: the read runs when the test says, as a late answer would.
struct DeferredTabs {
    std::function<void()> pending;
    PickerModel::Background background()
    {
        return [this](std::function<void()> work) { pending = std::move(work); };
    }
    void answer()
    {
        ASSERT_TRUE(pending);
        std::exchange(pending, nullptr)();
        QCoreApplication::sendPostedEvents();
    }
};

TEST(PickerModelTest, chatTabsAreAppendedUpToNineAndAnnouncedOnce)
{
    struct Case {
        int agents;
        int tabs;
        const char* expected;
    };
    const QList<Case> cases = {
        {3, 2, "Agent1 Agent2 Agent3 Tab1 Tab2"},
        {8, 3, "Agent1 Agent2 Agent3 Agent4 Agent5 Agent6 Agent7 Agent8 Tab1"},
        {2, 0, "Agent1 Agent2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agents);
        PickerModel model(apps(c.agents), std::nullopt, std::nullopt);
        model.setIndex(1);
        int changes = 0;
        model.onChange = [&] { ++changes; };
        DeferredTabs tabs;
        QList<AgentTarget> found;
        for (int i = 1; i <= c.tabs; ++i)
            found << tab(QStringLiteral("Tab%1").arg(i));
        model.addChatTabs([found] { return found; }, tabs.background());
        EXPECT_EQ(model.agents().size(), c.agents) << "nothing before the answer";
        tabs.answer();
        EXPECT_EQ(namesOf(model.agents()).join(QLatin1Char(' ')), QString::fromUtf8(c.expected));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(model.index(), 1);
    }
}

TEST(PickerModelTest, aLateAnswerAfterTheModelIsGoneIsDropped)
{
    DeferredTabs tabs;
    int changes = 0;
    {
        PickerModel model(apps(2), std::nullopt, std::nullopt);
        model.onChange = [&] { ++changes; };
        model.addChatTabs([] { return QList<AgentTarget>{tab(QStringLiteral("Late"))}; }, tabs.background());
    }
    tabs.answer();
    EXPECT_EQ(changes, 0);
}

class PickerForCaptureTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    DeferredTabs tabs;

    std::shared_ptr<PickerModel> make()
    {
        registry.refresh();
        return PickerModel::forCapture(
            registry, desktop.defaults(), [] { return QList<AgentTarget>{}; }, tabs.background());
    }
};

TEST_F(PickerForCaptureTest, takesNineAgentsAndHighlightsTheUsualOne)
{
    for (const QString& id : AgentRegistry::builtInAgentIDs())
        desktop.apps().launch(id, id.section(QLatin1Char('.'), -1));
    const QString usual = AgentRegistry::builtInAgentIDs().at(1);
    desktop.defaults().set(QStringLiteral("lastAgentID"), usual);

    const auto model = make();
    EXPECT_EQ(model->agents().size(), PickerModel::maxAgents);
    EXPECT_EQ(model->lastID, usual);
    ASSERT_TRUE(model->target(model->index()));
    EXPECT_EQ(model->target(model->index())->bundleID, usual);
    EXPECT_FALSE(model->hasFolder);
    EXPECT_TRUE(bool(tabs.pending)) << "the chat tabs are on their way";
}

TEST_F(PickerForCaptureTest, withoutAUsualTargetTheStoredLastAgentStillGetsItsBadge)
{
    desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    desktop.defaults().set(QStringLiteral("lastAgentID"), QStringLiteral("org.example.gone"));
    const auto model = make();
    EXPECT_EQ(model->lastID, QStringLiteral("org.example.gone"));
    EXPECT_EQ(model->index(), 0);
}

TEST(PickerRowsTest, numbersBadgesAndTheHeadingOfOtherApps)
{
    PickerModel model(apps(10), QStringLiteral("org.example.agent2"), QStringLiteral("org.example.agent1"));
    model.others = {app(QStringLiteral("Editor")), app(QStringLiteral("Mail"))};
    const auto closed = [](const AgentTarget& target) { return target.name != QStringLiteral("Agent3"); };
    const QList<PickerRow> rows = pickerRows(model, true, closed);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[8].number, 9);
    EXPECT_EQ(rows[9].number, std::nullopt) << "only nine rows have a digit";
    EXPECT_EQ(rows[0].badges, QStringList{QStringLiteral("You're in it")});
    EXPECT_EQ(rows[1].badges, QStringList{QStringLiteral("Last used")});
    EXPECT_EQ(rows[2].badges, QStringList{QStringLiteral("Closed")});
    EXPECT_FALSE(rows[9].startsOthers);
    EXPECT_TRUE(rows[10].startsOthers);
    EXPECT_EQ(rows[10].headingTop, 8);
    EXPECT_FALSE(rows.last().isFolder()) << "no folder row unless the host offers one";

    PickerModel onlyOthers({}, std::nullopt, std::nullopt);
    onlyOthers.others = {app(QStringLiteral("Editor")), app(QStringLiteral("Mail"))};
    const QList<PickerRow> otherRows = pickerRows(onlyOthers, true, {});
    EXPECT_TRUE(otherRows[0].startsOthers);
    EXPECT_EQ(otherRows[0].headingTop, 2);
    EXPECT_EQ(otherRows[1].number, 2);
}

TEST(PickerRowsTest, aBrowserTabCarriesNoBadgeAndTheFolderRowNeedsBothSides)
{
    PickerModel model({tab(QStringLiteral("Chat in Chrome"))}, QStringLiteral("com.google.Chrome"),
                      QStringLiteral("com.google.Chrome"));
    EXPECT_TRUE(pickerRows(model, true, [](const AgentTarget&) { return false; })[0].badges.isEmpty());

    model.hasFolder = true;
    EXPECT_EQ(pickerRows(model, false, {}).size(), 1) << "no save action, no folder row";
    const QList<PickerRow> rows = pickerRows(model, true, {});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].isFolder());
    EXPECT_EQ(rows[1].index, 1);
    EXPECT_TRUE(model.isFolderRow(1));
    EXPECT_EQ(model.lastRow(), 1);
}

TEST(PickerRowsTest, theDetailLineHidesPrivateTexts)
{
    ConcealedTexts concealed;
    concealed.add(QStringLiteral("from the password manager"));
    const QString hidden = QStringLiteral("Hidden, it looks private");
    EXPECT_EQ(pickerDetail(Payload::Text{QStringLiteral("from the password manager")}, &concealed, {}), hidden);
    EXPECT_EQ(pickerDetail(Payload::Text{QStringLiteral("sk-proj-A1b2C3d4E5f6G7h8I9j0K1l2M3n4")}, &concealed, {}),
              hidden);
    EXPECT_EQ(pickerDetail(Payload::Text{QStringLiteral("plain words")}, &concealed, {}),
              QStringLiteral("plain words"));
    EXPECT_EQ(pickerDetail(Payload::Link{QStringLiteral("Page"), QStringLiteral("https://a.example")}, nullptr, {}),
              QStringLiteral("Page"));
    EXPECT_EQ(pickerDetail(Payload::Image{}, nullptr, QStringLiteral("10 × 10 px")), QStringLiteral("10 × 10 px"));
}

class QuickPickerViewTest : public SimDesktopTest {
protected:
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    QStringList reported;

    std::unique_ptr<QuickPickerView> make(std::shared_ptr<PickerModel> model, bool canSave,
                                          ColorScheme scheme = ColorScheme::light)
    {
        QuickPickerView::Fields fields{
            .model = std::move(model),
            .payload = Payload::Text{QStringLiteral("hello")},
            .thumbnail = std::nullopt,
            .onPick = [this](const AgentTarget& target) { reported << QStringLiteral("pick ") + target.name; },
            .onCopy = [this] { reported << QStringLiteral("copy"); },
            .onSave = canSave ? std::function<void()>([this] { reported << QStringLiteral("save"); }) : nullptr,
            .folder = nullptr,
            .onCancel = [this] { reported << QStringLiteral("cancel"); },
        };
        return std::make_unique<QuickPickerView>(
            std::move(fields), QuickPickerView::Services{tips, scheme, QStringLiteral("1280 × 720 px"), {}, {}});
    }
};

TEST_F(QuickPickerViewTest, rowsReportTheirChoiceAndTheFolderRowAsksForAFolder)
{
    auto model = std::make_shared<PickerModel>(apps(2), std::nullopt, std::nullopt);
    model->hasFolder = true;
    auto view = make(model, true);
    view->rowButton(1)->click();
    ASSERT_TRUE(view->rowButton(2));
    view->rowButton(2)->click();
    EXPECT_EQ(reported, (QStringList{QStringLiteral("pick Agent2"), QStringLiteral("save")}));
    EXPECT_EQ(view->folderText(), QStringLiteral("Save in a folder…"));

    EXPECT_FALSE(make(model, false)->rowButton(2)) << "without a save action there is no folder row";
}

TEST_F(QuickPickerViewTest, saysSoWhenThereIsNothingToSendTo)
{
    auto view = make(std::make_shared<PickerModel>(QList<AgentTarget>{}, std::nullopt, std::nullopt), false);
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("No agent apps found.")));
}

TEST_F(QuickPickerViewTest, theShownPickerTakesTheRowsOfLateChatTabsAtOnce)
{
    // As the flow wires it: the chat tabs arrive while the picker is shown, and it is placed
    // again on that very turn.
    auto model = std::make_shared<PickerModel>(apps(1), std::nullopt, std::nullopt);
    FloatingPanel panel(desktop.screens(), ColorScheme::light, make(model, false).release());
    model->onChange = [&panel] { panel.centerOnScreen(false); };
    panel.centerOnScreen(false);
    const int oneRow = panel.height();

    DeferredTabs tabs;
    model->addChatTabs(
        [] {
            return QList<AgentTarget>{tab(QStringLiteral("Chat one")), tab(QStringLiteral("Chat two"))};
        },
        tabs.background());
    tabs.answer();
    const QSize placed = panel.size();
    settle();
    EXPECT_GT(placed.height(), oneRow);
    EXPECT_EQ(placed, panel.content()->sizeHint()) << "sized from the finished layout";
    EXPECT_EQ(panel.size(), placed);
}

// Pictures for a person to look at: two agents, the last one used with its badge, a chat
// tab with a long title and the folder row, in both looks. No key badge may be cut.
TEST_F(QuickPickerViewTest, savesPicturesWithAChatTabRowInBothLooks)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    QList<AgentTarget> agents = apps(2);
    agents << tab(QStringLiteral("ChatGPT — Planning the quarterly report for the whole sales team"));
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        auto model = std::make_shared<PickerModel>(agents, agents.first().bundleID, std::nullopt);
        model->hasFolder = true;
        FloatingPanel panel(desktop.screens(), scheme, make(model, true, scheme).release());
        panel.centerOnScreen(false);
        settle();
        const QList<Keycap*> keys = panel.findChildren<Keycap*>();
        EXPECT_EQ(keys.size(), 4) << "three numbers and the folder's letter";
        for (const Keycap* key : keys) {
            EXPECT_TRUE(key->parentWidget()->rect().contains(key->geometry())) << "a key badge runs out of its row";
            EXPECT_GE(key->width(), key->sizeHint().width()) << "a key badge is squeezed";
        }
        const QString name = scheme == ColorScheme::light ? QStringLiteral("quick_picker_chat_tab_light.png")
                                                          : QStringLiteral("quick_picker_chat_tab_dark.png");
        EXPECT_TRUE(panel.grab().toImage().save(folder.filePath(name)));
    }
}

} // namespace
} // namespace quorvel::test
