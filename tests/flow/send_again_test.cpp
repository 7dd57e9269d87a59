#include "flow_fixture.h"

namespace quorvel::test {
namespace {

// A payload of the history sent again, with every step it could go on to written down.
class SendAgainTest : public FlowTest {
protected:
    SendAgainTest()
    {
        RouteSteps& steps = flow.routeSteps();
        steps.showQuickPicker = [this](const Payload&, const RouteSteps::Source& source,
                                       std::shared_ptr<PickerModel> model) {
            calls << QStringLiteral("showQuickPicker(from %1, %2)")
                         .arg(source ? source->bundleIdentifier : QStringLiteral("none"),
                              model ? QStringLiteral("model") : QStringLiteral("every agent"));
        };
        steps.handOff = [this](const Payload&, const std::optional<AgentTarget>& target,
                               const RouteSteps::Source& source, bool send) {
            calls << QStringLiteral("handOff(%1 from %2, send %3)")
                         .arg(target ? target->bundleID : QStringLiteral("none"),
                              source ? source->bundleIdentifier : QStringLiteral("none"),
                              send ? QStringLiteral("on") : QStringLiteral("off"));
        };
    }

    void sendAgainWithFollowUpsWaiting()
    {
        flow.routing().pendingFollowUps = {Payload(Payload::Text{QStringLiteral("left by an earlier capture")})};
        flow.sendAgain(Payload(Payload::Text{QStringLiteral("from the history")}));
        EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
    }

    QStringList calls;
};

TEST_F(SendAgainTest, goesAloneToTheUsualTargetThroughThePreviewWhenThereIsOne)
{
    const QString claude = QStringLiteral("com.anthropic.claudefordesktop");
    const RunningApplication editor =
        desktop.apps().launch(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
    desktop.apps().launch(claude, QStringLiteral("Claude"));
    desktop.defaults().set(QStringLiteral("lastAgentID"), claude);
    registry.refresh();
    desktop.apps().bringToFront(editor.processIdentifier);

    flow.routeSteps().showPreview = [&](const Payload& payload, const PreviewOpening& opening,
                                        const RouteSteps::Source& source) {
        calls << QStringLiteral("showPreview(%1 to %2 from %3)")
                     .arg(std::get<Payload::Text>(payload.value()).text, opening.target->bundleID,
                          source ? source->bundleIdentifier : QStringLiteral("none"));
    };
    sendAgainWithFollowUpsWaiting();
    EXPECT_EQ(calls,
              QStringList{QStringLiteral("showPreview(from the history to %1 from org.example.editor)").arg(claude)});
}

TEST_F(SendAgainTest, withoutAUsualTargetThePickerAsksWhereItGoes)
{
    sendAgainWithFollowUpsWaiting();
    EXPECT_EQ(calls, QStringList{QStringLiteral("showQuickPicker(from none, every agent)")});
}

} // namespace
} // namespace quorvel::test
