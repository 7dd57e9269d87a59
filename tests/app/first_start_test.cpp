// The first start of the application on a real desktop: with nothing set up yet it opens
// the setup window, not only its tray icon; once the setup is finished it does not.

#include "tray_application_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace quorvel::test;
using namespace std::chrono_literals;

const QString setupTitle = QStringLiteral("Set up Quorvel");

using FirstStart = TrayApplicationTest;

TEST_F(FirstStart, anEmptyConfigurationOpensTheSetupWindow)
{
    ASSERT_TRUE(QDir(quorvel->configFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
    std::optional<QRect> window;
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return (window = quorvel->windowTitled(setupTitle)).has_value(); }, 15s))
        << "the setup window shows";
    EXPECT_EQ(window->size(), QSize(1040, 680));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return quorvel->trayIcon().has_value(); })) << "and the tray icon";

    // Let it draw, then keep a picture of it as the user sees it.
    RealDesktop::waitUntil([] { return false; }, 800ms);
    const QImage screen = grabScreen(quorvel->x11());
    QDir().mkpath(QStringLiteral(QUORVEL_SHOTS));
    EXPECT_TRUE(screen.copy(*window).save(
        QDir(QStringLiteral(QUORVEL_SHOTS)).filePath(QStringLiteral("first_start_setup.png"))));
}

TEST_F(FirstStart, aFinishedSetupDoesNotOpenAgain)
{
    const QString settings = QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json"));
    QDir().mkpath(QFileInfo(settings).path());
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(
                   QJsonObject{{QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}})
                   .toJson());
    file.close();
    ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->trayIcon().has_value(); }, 15s)) << "it starts";
    RealDesktop::waitUntil([] { return false; }, 1s);
    EXPECT_FALSE(quorvel->windowTitled(setupTitle).has_value());
}

} // namespace
