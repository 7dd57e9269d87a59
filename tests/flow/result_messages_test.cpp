#include "flow_fixture.h"
#include "panels/controls/styled_button.h"
#include "review/countdown_bar.h"
#include "review/result_title.h"

#include <QTest>

namespace quorvel::test {
namespace {

class ResultMessagesTest : public FlowTest {
protected:
    FloatingPanel* panelWith(const QString& title)
    {
        auto* panel = new FloatingPanel(desktop.screens(), ColorScheme::light, new QWidget);
        panel->setWindowTitle(title);
        panel->show();
        return panel;
    }
};

TEST_F(ResultMessagesTest, aPlainResultShowsAtThePreferredCornerWithoutFocusAndClosesAfterFourSeconds)
{
    preferences.setPanelCorner(PanelCorner::topLeft);
    flow.showResult(QStringLiteral("Copied"), QStringLiteral("It is on the clipboard."));
    FloatingPanel* panel = flow.panels().result.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isActiveWindow());
    const ScreenInfo screen = desktop.screens().screens().first();
    EXPECT_NEAR(panel->frame().left(), screen.visibleFrame.left(), 40) << "at the left";
    EXPECT_NEAR(panel->frame().bottom(), screen.visibleFrame.bottom(), 40) << "at the top (y grows upwards)";
    EXPECT_EQ(resultView()->fields().message, QStringLiteral("It is on the clipboard."));
    EXPECT_FALSE(resultView()->fields().isProblem);

    advance(3990ms);
    EXPECT_TRUE(flow.panels().result.isShown());
    advance(10ms);
    EXPECT_FALSE(flow.panels().result.isShown());
}

TEST_F(ResultMessagesTest, aNewResultReplacesTheOldOneWhoseDismissalThenDoesNothing)
{
    flow.showResult(QStringLiteral("First"), QStringLiteral("one"));
    const QPointer<FloatingPanel> first = flow.panels().result.panel();
    const auto firstDismiss = resultView()->fields().onDismiss;
    advance(2s);
    flow.showResult(QStringLiteral("Second"), QStringLiteral("two"));
    dropClosedPanels();
    EXPECT_TRUE(first.isNull()) << "one result panel at a time";
    ASSERT_NE(resultView(), nullptr);
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Second"));

    firstDismiss(); // the old close button
    advance(2s); // where the first countdown would have ended
    EXPECT_TRUE(flow.panels().result.isShown());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Second"));
    advance(2s);
    EXPECT_FALSE(flow.panels().result.isShown()) << "the second keeps its own four seconds";
}

TEST_F(ResultMessagesTest, aResultEndsAnyPendingAfterCaptureBar)
{
    flow.routing().afterModel = std::shared_ptr<PaletteModel>(std::make_shared<std::max_align_t>(), nullptr);
    flow.showResult(QStringLiteral("Nothing selected"), QStringLiteral("Select some text first."));
    EXPECT_EQ(flow.routing().afterModel.use_count(), 0);
}

TEST_F(ResultMessagesTest, closingTransientPanelsLeavesTheEditorTheListAndTheSession)
{
    flow.closeTransientPanels(); // nothing shown: nothing happens
    EXPECT_FALSE(flow.panels().result.isShown());

    int previewTornDown = 0;
    int barTornDown = 0;
    flow.panels().preview.show(panelWith(QStringLiteral("preview")), [&] { ++previewTornDown; });
    flow.panels().afterBar.show(panelWith(QStringLiteral("bar")), [&] { ++barTornDown; });
    flow.panels().markup.show(panelWith(QStringLiteral("markup")));
    flow.panels().sendList.show(panelWith(QStringLiteral("list")));
    flow.panels().session.show(panelWith(QStringLiteral("session")));
    flow.panels().stack.show(panelWith(QStringLiteral("stack")));
    flow.showResult(QStringLiteral("Copied"), QString());

    flow.closeTransientPanels();
    EXPECT_FALSE(flow.panels().preview.isShown());
    EXPECT_FALSE(flow.panels().afterBar.isShown());
    EXPECT_FALSE(flow.panels().result.isShown());
    EXPECT_EQ(previewTornDown, 1);
    EXPECT_EQ(barTornDown, 1);
    for (const PanelSlot* kept :
         {&flow.panels().markup, &flow.panels().sendList, &flow.panels().session, &flow.panels().stack}) {
        ASSERT_TRUE(kept->isShown());
        EXPECT_TRUE(kept->panel()->isVisible()) << kept->panel()->windowTitle().toStdString();
    }
}

TEST_F(ResultMessagesTest, aButtonThatClosesItsOwnMessageIsSafe)
{
    ResultView::Fields fields;
    fields.title = QStringLiteral("Pasted");
    fields.lifetime = 4.0;
    int undone = 0;
    fields.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Undo"), [&] {
                                       flow.closeResult();
                                       ++undone;
                                   }}};
    flow.presentResult(std::move(fields));
    StyledButton* undo = flow.panels().result.panel()->findChild<StyledButton*>();
    ASSERT_NE(undo, nullptr);
    QTest::mouseClick(undo, Qt::LeftButton, {}, undo->rect().center());
    dropClosedPanels();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(flow.panels().result.isShown());
    advance(5s);
}

TEST_F(ResultMessagesTest, theIconBeforeAnApplicationsNameIsThatRunningApplicationsOwn)
{
    desktop.apps().launch(QStringLiteral("com.example.writer"), QStringLiteral("Writer"));
    for (const auto& [name, found] : {std::pair{"Writer", true}, std::pair{"Nobody", false}}) {
        ResultView::Fields fields;
        fields.title = QStringLiteral("Pasted into %1").arg(QString::fromUtf8(name));
        fields.app = QString::fromUtf8(name);
        flow.presentResult(std::move(fields));
        EXPECT_EQ(flow.panels().result.panel()->findChild<ResultTitle*>()->showsIcon(), found) << name;
    }
}

} // namespace
} // namespace quorvel::test
