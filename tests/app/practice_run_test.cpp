// The setup's practice step on a real desktop: the user's own Send list shortcut, its
// letter and a drag take a real capture, which lands in the practice box and nowhere else.

#include "support/desktop_parts.h"
#include "support/focused_text.h"
#include "support/real_accessibility.h"
#include "tray_application_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

constexpr QRgb practiceColour = 0xffff00ff;

int pixelsOfColour(const QImage& image, const QRect& within, QRgb colour)
{
    int count = 0;
    const QRect inside = within & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return count;
}

int pixelsChanged(const QImage& before, const QImage& after, const QRect& within)
{
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); y += 4)
        for (int x = within.left(); x <= within.right(); x += 4)
            count += before.pixel(x, y) != after.pixel(x, y);
    return count;
}

class PracticeRun : public TrayApplicationTest {
protected:
    void TearDown() override
    {
        quorvel.reset();
        if (editor)
            desktop->end(editor);
    }

    // A plain window in one bright colour, somewhere the setup window does not cover.
    void showColouredWindow(const QRect& frame)
    {
        X11TestClient& x11 = quorvel->x11();
        const xcb_window_t window = x11.create(frame, true);
        const uint32_t background[] = {practiceColour & 0xffffff};
        xcb_change_window_attributes(x11.connection, window, XCB_CW_BACK_PIXEL, background);
        x11.map(window);
        x11.sync();
    }

    QProcess* editor = nullptr;
};

TEST_F(PracticeRun, theSendListItsLetterAndADragPutARealCaptureInThePracticeBoxOnly)
{
    // Set up as far as the practice step, with a text editor as the usual agent.
    const QString settings = QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
    QDir().mkpath(QFileInfo(settings).path());
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{
                                 {QStringLiteral("onboardingStep"),
                                  QJsonObject{{QStringLiteral("text"), QStringLiteral("practice")}}},
                                 {QStringLiteral("pinnedTargetID"),
                                  QJsonObject{{QStringLiteral("text"), QStringLiteral("org.xfce.mousepad")}}},
                             })
                   .toJson());
    file.close();

    QProcessEnvironment own;
    own.insert(QStringLiteral("XDG_CONFIG_HOME"), quorvel->folders().filePath(QStringLiteral("editor-config")));
    own.insert(QStringLiteral("XDG_DATA_HOME"), quorvel->folders().filePath(QStringLiteral("editor-data")));
    editor = desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const auto editorID = qint32(editor->processId());
    RealAccessibility real(desktop->display());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedText(real.accessibility, editorID).has_value(); }, 20s))
        << "the editor shows its empty document";
    Accessibility& accessibility = real.accessibility;
    const auto textView =
        accessibility.attribute(accessibility.applicationElement(editorID), QStringLiteral("AXFocusedUIElement"));
    ASSERT_TRUE(textView && std::holds_alternative<AXElement>(*textView));

    const QRect coloured(60, 120, 520, 420);
    showColouredWindow(coloured);
    ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
    std::optional<QRect> setup;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] { return (setup = quorvel->windowTitled(QStringLiteral("Set up Quorvel"))).has_value(); }, 20s))
        << "the setup window shows";
    ASSERT_FALSE(setup->intersects(coloured));
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(sendListChord); }))
        << "the Send list's shortcut";
    X11TestClient& x11 = quorvel->x11();
    RealDesktop::waitUntil([] { return false; }, 800ms); // lets the step draw
    const QImage before = grabScreen(x11);
    EXPECT_EQ(pixelsOfColour(before, *setup, practiceColour), 0) << "the practice box starts empty";

    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)}, x11.keycodeOf(XKB_KEY_1));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return pixelsChanged(before, grabScreen(x11), *setup) > 2000; }, 10s))
        << "the Send list opens";
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_s));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 10s)) << "the area selector opens";
    x11.drag(coloured.topLeft() + QPoint(40, 40), coloured.bottomRight() - QPoint(40, 40), 12);
    x11.sync();

    QImage after;
    const bool received = RealDesktop::waitUntil(
        [&] { return pixelsOfColour(after = grabScreen(x11), *setup, practiceColour) > 500; }, 15s);
    QDir().mkpath(QStringLiteral(QUORVEL_SHOTS));
    after.copy(*setup).save(QDir(QStringLiteral(QUORVEL_SHOTS)).filePath(QStringLiteral("practice_received.png")));
    EXPECT_TRUE(received) << "the capture shows in the practice box";

    // Nothing went anywhere else: the editor's text, the history.
    RealDesktop::waitUntil([] { return false; }, 1s);
    EXPECT_EQ(accessibility.attribute(std::get<AXElement>(*textView), QStringLiteral("AXValue")),
              std::optional<AXValue>(QString()))
        << "nothing is pasted into the usual agent";
    QFile history(QDir(quorvel->dataFolder()).filePath(QStringLiteral("Quorvel/history.json")));
    if (history.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(QJsonDocument::fromJson(history.readAll()).array().isEmpty()) << "no history entry";
    }

    // Ended by the session in the middle of the practice, it quits as on "Quit Quorvel", and
    // cleanly.
    QProcess* application = quorvel->process();
    application->terminate();
    ASSERT_TRUE(application->waitForFinished(20000));
    EXPECT_EQ(application->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application->exitCode(), 0);
}

} // namespace
} // namespace quorvel::test
