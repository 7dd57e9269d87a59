#pragma once

#include "delivery/trusted_desktop_test.h"

namespace quorvel::test {

// A chat application's window on the simulated desktop: a search field at the top, a
// transcript, and a message box low in the window.
class FinderTreeTest : public TrustedDesktopTest {
protected:
    RunningApplication chat = desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    AXElement application = tree().applicationElement(chat.processIdentifier);
    AXElement window = tree().addWindow(chat.processIdentifier, QStringLiteral("ChatGPT"), QRectF(0, 0, 1000, 800));
    AXElement search =
        addInput(window, QStringLiteral("AXTextField"), QRectF(20, 10, 300, 24), QStringLiteral("Search"));
    AXElement transcript = tree().addChild(window, QStringLiteral("AXGroup"), QRectF(0, 40, 1000, 560));
    AXElement box = addInput(window, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));

    void SetUp() override
    {
        TrustedDesktopTest::SetUp();
        tree().script(application, QStringLiteral("AXFocusedWindow"), window);
    }

    AXElement addInput(const AXElement& parent, const QString& role, const QRectF& frame, const QString& title = {})
    {
        const AXElement input = tree().addChild(parent, role, frame);
        if (!title.isEmpty())
            tree().script(input, QStringLiteral("AXTitle"), title);
        return input;
    }

    void focusField(const AXElement& field) { tree().script(application, QStringLiteral("AXFocusedUIElement"), field); }
    std::optional<AXValue> focused() { return tree().stored(application, QStringLiteral("AXFocusedUIElement")); }
};

} // namespace quorvel::test
