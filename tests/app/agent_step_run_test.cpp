// The setup's agent step on a real desktop: while every send asks where it goes, the art
// shows the application's own quick picker, made by its send flow.

#include "tray_application_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The share of `within`'s pixels that are near white: the picker's panel, not the pane's
// sand field or the grid of agent icons.
qreal paleShare(const QImage& image, const QRect& within)
{
    int pale = 0;
    int all = 0;
    const QRect inside = within & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += 3)
        for (int x = inside.left(); x <= inside.right(); x += 3) {
            const QColor colour = image.pixelColor(x, y);
            pale += colour.red() > 236 && colour.green() > 236 && colour.blue() > 230;
            ++all;
        }
    return all ? qreal(pale) / all : 0;
}

using AgentStepRun = TrayApplicationTest;

TEST_F(AgentStepRun, askingWhereEachSendGoesShowsTheQuickPickerInTheArt)
{
    const QString settings = QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
    QDir().mkpath(QFileInfo(settings).path());
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{
                                 {QStringLiteral("onboardingStep"),
                                  QJsonObject{{QStringLiteral("text"), QStringLiteral("agent")}}},
                                 {QStringLiteral("askWhereToSend"), QJsonObject{{QStringLiteral("bool"), true}}},
                             })
                   .toJson());
    file.close();

    ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
    std::optional<QRect> setup;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] { return (setup = quorvel->windowTitled(QStringLiteral("Set up Quorvel"))).has_value(); }, 20s))
        << "the setup window shows";
    // The art pane: the window's right part, less its margin.
    const QRect art(setup->left() + 528, setup->top() + 14, setup->width() - 542, setup->height() - 28);
    qreal share = 0;
    EXPECT_TRUE(
        RealDesktop::waitUntil([&] { return (share = paleShare(grabScreen(quorvel->x11()), art)) > 0.15; }, 15s))
        << "the picker's panel fills part of the art; pale share " << share;
    QDir().mkpath(QStringLiteral(QUORVEL_SHOTS));
    EXPECT_TRUE(grabScreen(quorvel->x11())
                    .copy(*setup)
                    .save(QDir(QStringLiteral(QUORVEL_SHOTS)).filePath(QStringLiteral("setup_agent_picker.png"))));
}

} // namespace
} // namespace quorvel::test
