// A chat page in a browser on the real desktop, reached as a user reaches it: the user clicks
// on the page below the composer, takes an area at its shortcut and picks the chat in the
// quick picker; the picture arrives in the page's message box.

#include "support/chat_site.h"
#include "support/focused_text.h"
#include "support/named_elements.h"
#include "support/real_accessibility.h"
#include "tray_application_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

const QString boxName = QStringLiteral("Write your prompt to Claude");
constexpr GrabbedChord areaShortcut{XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};

class ChatPageRoad : public TrayApplicationTest, public testing::WithParamInterface<ChatBrowser> {
protected:
    // The application with nothing chosen as the usual place, so that every send asks.
    void startQuorvel()
    {
        const QString path = QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("hasFinishedOnboarding"),
                                              QJsonObject{{QStringLiteral("bool"), true}}}})
                       .toJson());
        ASSERT_TRUE(file.commit());
        ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->trayIcon().has_value(); }, 30s))
            << "the icon is in the tray";
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(areaShortcut); }))
            << "the shortcut is registered";
    }
};

TEST_P(ChatPageRoad, anAreaPickedForTheChatInTheQuickPickerArrivesInItsUnfocusedBox)
{
    LocalSite sites({{QStringLiteral("claude.ai/chat"), composerChatPage()}});
    QProcess* browser = launchBrowser(*desktop, GetParam(), exchange.filePath(QStringLiteral("profile")),
                                      {QStringLiteral("http://claude.ai/chat")}, sites);
    if (browser)
        started.append(browser);
    else
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "the browser is not installed";
    const auto pid = qint32(browser->processId());
    RealAccessibility real(desktop->display());
    const AXElement page = real.accessibility.applicationElement(pid);
    Accessibility::setMessagingTimeout(page, 1s);
    std::optional<AXElement> box;
    std::optional<QRect> boxFrame;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            box = findNamed(real.accessibility, page, boxName);
            boxFrame = box ? placedFrameOf(real.accessibility, *box) : std::nullopt;
            return boxFrame.has_value();
        },
        60s))
        << "the browser shows the chat page";
    startQuorvel();
    if (HasFatalFailure())
        return;

    // The user clicks on the page below the composer: the page keeps the focus, not the box.
    X11TestClient& x11 = quorvel->x11();
    x11.click(QPoint(boxFrame->center().x(), boxFrame->bottom() + 160));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto focused = focusedElement(real.accessibility, pid);
            return !focused || *focused != *box;
        },
        5s));

    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)}, x11.keycodeOf(XKB_KEY_2));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 5s)) << "the area selector opens";
    const QPoint corner = boxFrame->topLeft() - QPoint(0, 400);
    x11.drag(corner, corner + QPoint(240, 160), 12);
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return !quorvel->coversScreen() && quorvel->hasKeyboardFocus(); }, 10s))
        << "the quick picker opens with the keys";
    // The browser's chat tabs join the picker's numbered rows a moment after it opens.
    RealDesktop::waitUntil([] { return false; }, 2500ms);
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_1));
    x11.sync();

    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] { return findNamed(real.accessibility, page, QStringLiteral("Pasted picture")).has_value(); }, 20s))
        << "the picture arrives in the box";
}

INSTANTIATE_TEST_SUITE_P(Browsers, ChatPageRoad, testing::Values(ChatBrowser::firefox, ChatBrowser::chromium),
                         [](const testing::TestParamInfo<ChatBrowser>& info) { return browserName(info.param); });

} // namespace
} // namespace quorvel::test
