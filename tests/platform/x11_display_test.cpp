// The X11 backends talk to the display Qt opened, however Qt found it.

#include "platform/linux/x11/x11_display.h"
#include "support/real_desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace quorvel {
namespace {

using test::RealDesktop;

const char* const expectedDisplayVariable = "QUORVEL_EXPECTED_DISPLAY";

TEST(X11DisplayTest, isTheDisplayQtOpenedEvenWithoutTheVariable)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The second run, on X11, started with "-display" and without $DISPLAY.
        EXPECT_TRUE(qgetenv("DISPLAY").isEmpty());
        EXPECT_EQ(qtX11DisplayName(), qgetenv(expectedDisplayVariable));
        EXPECT_TRUE(X11Connection::open(qtX11DisplayName()));
        return;
    }
    EXPECT_TRUE(qtX11DisplayName().isEmpty()) << "the offscreen platform has no X display";
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& desktop = *RealDesktop::shared();
    QProcess onX11;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    // The second run is one test, whichever shard of the suite this run is.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.insert(QString::fromLatin1(expectedDisplayVariable), QString::fromLatin1(desktop.display()));
    onX11.setProcessEnvironment(environment);
    onX11.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"),
                 QString::fromLatin1(desktop.display()), QStringLiteral("--gtest_filter=X11DisplayTest.*")});
    ASSERT_TRUE(onX11.waitForFinished(30000));
    EXPECT_EQ(onX11.exitCode(), 0) << onX11.readAllStandardOutput().toStdString();
    EXPECT_TRUE(onX11.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
}

} // namespace
} // namespace quorvel
