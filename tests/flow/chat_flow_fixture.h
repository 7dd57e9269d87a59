#pragma once

#include "flow_fixture.h"
#include "platform/key_codes.h"

namespace quorvel::test {

// A flow whose desktop trusts it, with a chat agent in front: a search field at the top
// of its window and the message box, focused, low in it. Every sound the outcome plays
// and every picker it opens is logged.
class ChatFlowTest : public FlowTest {
protected:
    RunningApplication chat = desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    AXElement application = desktop.axTree().applicationElement(chat.processIdentifier);
    AXElement window =
        desktop.axTree().addWindow(chat.processIdentifier, QStringLiteral("ChatGPT"), QRectF(0, 0, 1000, 800));
    AXElement search = desktop.axTree().addChild(window, QStringLiteral("AXTextField"), QRectF(20, 10, 300, 24));
    AXElement box = desktop.axTree().addChild(window, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    QStringList sounds;
    QList<Payload> picked;

    ChatFlowTest()
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        desktop.axTree().script(search, QStringLiteral("AXTitle"), QStringLiteral("Search"));
        desktop.axTree().script(application, QStringLiteral("AXFocusedWindow"), window);
        focusField(box);
        desktop.apps().bringToFront(chat.processIdentifier);
        registry.refresh();
        flow.setSoundPlayer([this](const QString& name) { sounds.append(name); });
        flow.routeSteps().showQuickPicker = [this](const Payload& payload, const RouteSteps::Source&,
                                                   std::shared_ptr<PickerModel>) { picked.append(payload); };
    }

    static AgentTarget chatTarget()
    {
        return {QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"), false, {}, {}};
    }

    void focusField(const AXElement& field)
    {
        desktop.axTree().script(application, QStringLiteral("AXFocusedUIElement"), field);
    }

    // The outcomes of the history, newest first, as "text: outcome (target)".
    QStringList historyLines() const
    {
        QStringList lines;
        for (const HistoryEntry& entry : history.entries())
            lines.append(QStringLiteral("%1: %2 (%3)")
                             .arg(entry.text.value_or(entry.kind), entry.outcome, entry.target.value_or(QString())));
        return lines;
    }
};

} // namespace quorvel::test
