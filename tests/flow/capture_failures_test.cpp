#include "flow_fixture.h"
#include "panels/controls/styled_button.h"
#include "platform/sim/sim_permissions.h"

#include <QTest>

namespace quorvel::test {
namespace {

using Pane = Permissions::Pane;
using Status = Permissions::Status;

class CaptureFailuresTest : public FlowTest {
protected:
    void press(const QString& title)
    {
        for (StyledButton* button : flow.panels().result.panel()->findChildren<StyledButton*>())
            if (button->text() == title)
                return QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ADD_FAILURE() << "no button " << title.toStdString();
    }
    QString failedNote() const
    {
        const auto taken = notes();
        return taken.isEmpty() || taken.last().first != QLatin1String("capture_failed")
            ? QString()
            : taken.last().second.value(QStringLiteral("error")).toString();
    }
};

TEST_F(CaptureFailuresTest, aCaptureErrorIsAProblemThatStaysAndIsNotedByItsName)
{
    const struct {
        CaptureError error;
        const char* name;
    } cases[] = {
        {CaptureError::displayUnavailable, "displayUnavailable"},
        {CaptureError::regionTooSmall, "regionTooSmall"},
        {CaptureError::encodingFailed, "encodingFailed"},
        {CaptureError::emptyRecording, "emptyRecording"},
        {CaptureError::alreadyRecording, "alreadyRecording"},
        {CaptureError::needsNewerMac, "needsNewerMac"},
        {CaptureError::noWindow, "noWindow"},
    };
    for (const auto& example : cases) {
        flow.routing().afterModel = std::shared_ptr<PaletteModel>(std::make_shared<std::max_align_t>(), nullptr);
        flow.showCaptureFailed(example.error);
        EXPECT_EQ(failedNote(), QString::fromUtf8(example.name));
        ASSERT_NE(resultView(), nullptr);
        const ResultView::Fields& shown = resultView()->fields();
        EXPECT_EQ(shown.title, QStringLiteral("Capture failed"));
        EXPECT_EQ(shown.message, message(example.error));
        EXPECT_TRUE(shown.isProblem);
        EXPECT_TRUE(shown.actions.isEmpty());
        EXPECT_EQ(shown.lifetime, std::nullopt);
        EXPECT_EQ(flow.routing().afterModel.use_count(), 0) << "nothing of the failed send is left";
    }
    dropClosedPanels();
    EXPECT_EQ(flow.panels().result.panel()->parent(), nullptr);
    advance(60s);
    EXPECT_TRUE(flow.panels().result.isShown()) << "a problem never goes away by itself";
}

TEST_F(CaptureFailuresTest, aRefusedPermissionAsksForScreenRecordingAndIsStillNoted)
{
    flow.showCaptureFailed(CaptureError::permissionDenied);
    EXPECT_EQ(failedNote(), QStringLiteral("permissionDenied"));
    const ResultView::Fields& shown = resultView()->fields();
    EXPECT_EQ(shown.title, QStringLiteral("Allow Screen Recording"));
    EXPECT_TRUE(shown.isProblem);
    EXPECT_EQ(shown.lifetime, std::nullopt);
    ASSERT_EQ(shown.actions.size(), 1);
    EXPECT_EQ(shown.actions[0].title, QStringLiteral("Open Settings"));

    press(QStringLiteral("Open Settings"));
    EXPECT_FALSE(flow.panels().result.isShown()) << "the button closes the panel first";
    EXPECT_EQ(desktop.privacy().openedPanes(), QList<Pane>{Pane::screen});
}

TEST_F(CaptureFailuresTest, anyOtherErrorShowsItsOwnDescriptionAndIsNotedAsOther)
{
    flow.showCaptureFailed(CaptureFailure(ScreenCaptureError{QStringLiteral("The X server went away.")}));
    EXPECT_EQ(failedNote(), QStringLiteral("other"));
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Capture failed"));
    EXPECT_EQ(resultView()->fields().message, QStringLiteral("The X server went away."));
}

TEST_F(CaptureFailuresTest, theScreenCheckAsksOnceAndShowsThePanelOnlyWhenStillRefused)
{
    desktop.privacy().setStatus(Pane::screen, Status::granted);
    EXPECT_TRUE(flow.screenRecordingAllowed());
    EXPECT_TRUE(desktop.privacy().requests().isEmpty());

    desktop.privacy().setStatus(Pane::screen, Status::denied);
    EXPECT_FALSE(flow.screenRecordingAllowed());
    EXPECT_EQ(desktop.privacy().requests(), QList<Pane>{Pane::screen});
    ASSERT_NE(resultView(), nullptr);
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Allow Screen Recording"));
    EXPECT_TRUE(notes().isEmpty()) << "a refusal up front is no failed capture";
}

TEST_F(CaptureFailuresTest, eachPermissionPanelLeadsToItsOwnPlace)
{
    int generalOpened = 0;
    flow.setOpenGeneralSettings([&] { ++generalOpened; });
    const struct {
        PermissionPanel panel;
        const char* title;
        const char* button;
        QList<Pane> opened;
        QList<Pane> requested;
        int general;
    } cases[] = {
        {PermissionPanel::accessibilityForSelection,
         "Quorvel can't read the selection yet",
         "Allow",
         {Pane::accessibility},
         {Pane::accessibility},
         0},
        {PermissionPanel::accessibilityForScrolling,
         "Quorvel can't scroll yet",
         "Allow",
         {Pane::accessibility},
         {Pane::accessibility},
         0},
        {PermissionPanel::automation,
         "Allow Quorvel to read the page address",
         "Open Settings",
         {Pane::automation},
         {},
         0},
        {PermissionPanel::microphoneNotAllowed, "Allow the microphone", "Open Settings", {Pane::microphone}, {}, 0},
        {PermissionPanel::noMicrophone, "No microphone to record", "Open Settings", {}, {}, 1},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.title);
        sim::SimDesktop fresh; // a desktop of its own, so each panel's effect stands alone
        Preferences freshPreferences(fresh.defaults(), fresh.appearance());
        AgentTargets freshTargets(fresh.workspace());
        AgentRegistry freshRegistry(fresh.workspace(), fresh.defaults(), freshPreferences, freshTargets);
        Flow own(FlowServices{fresh, freshPreferences, usage, tips, freshRegistry, freshTargets, handoff, pasteboard,
                              history});
        own.setOpenGeneralSettings([&] { ++generalOpened; });
        generalOpened = 0;

        own.showPermissionPanel(example.panel);
        ResultView* view = static_cast<ResultView*>(own.panels().result.panel()->content());
        EXPECT_EQ(view->fields().title, QString::fromUtf8(example.title));
        EXPECT_TRUE(view->fields().isProblem);
        for (StyledButton* button : own.panels().result.panel()->findChildren<StyledButton*>())
            if (button->text() == QString::fromUtf8(example.button))
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_FALSE(own.panels().result.isShown());
        EXPECT_EQ(fresh.privacy().openedPanes(), example.opened);
        EXPECT_EQ(fresh.privacy().requests(), example.requested);
        EXPECT_EQ(generalOpened, example.general);
        dropClosedPanels();
    }
}

TEST_F(CaptureFailuresTest, twoFailuresInARowLeaveOnePanel)
{
    flow.showCaptureFailed(CaptureError::regionTooSmall);
    const QPointer<FloatingPanel> first = flow.panels().result.panel();
    flow.showCaptureFailed(CaptureError::noWindow);
    dropClosedPanels();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(resultView()->fields().message, message(CaptureError::noWindow));
}

} // namespace
} // namespace quorvel::test
