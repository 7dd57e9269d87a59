#include "platform/linux/xdg_autostart.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(XdgAutostart, registeringWritesAnEntryThatRunsTheProgramAndUnregisteringRemovesIt)
{
    QTemporaryDir config;
    XdgAutostart login(config.path(), QStringLiteral("/opt/quorvel/bin/quorvel"));
    EXPECT_FALSE(login.isEnabled());
    EXPECT_EQ(login.unregisterItem(), std::nullopt) << "nothing to remove is no failure";

    EXPECT_EQ(login.registerItem(), std::nullopt);
    EXPECT_TRUE(login.isEnabled());
    EXPECT_TRUE(login.entryPath().startsWith(config.filePath(QStringLiteral("autostart/"))));
    const QString entry = readAll(login.entryPath());
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=/opt/quorvel/bin/quorvel\n")));

    EXPECT_EQ(login.unregisterItem(), std::nullopt);
    EXPECT_FALSE(login.isEnabled());
    EXPECT_FALSE(QFile::exists(login.entryPath()));
}

TEST(XdgAutostart, aFolderThatCannotBeMadeIsReportedAndNothingIsRegistered)
{
    QTemporaryDir config;
    // A file where the autostart folder belongs: no one can make the folder, not even root.
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostart login(config.path(), QStringLiteral("/usr/bin/quorvel"));
    const auto failure = login.registerItem();
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_FALSE(login.isEnabled());
}

TEST(XdgAutostart, anEntrySwitchedOffByTheDesktopCountsAsOff)
{
    QTemporaryDir config;
    XdgAutostart login(config.path(), QStringLiteral("/usr/bin/quorvel"));
    ASSERT_EQ(login.registerItem(), std::nullopt);
    QFile entry(login.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_FALSE(login.isEnabled());
}

TEST(XdgAutostart, programPathsAreQuotedAsTheEntryFormatAsks)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("/usr/bin/quorvel"), QStringLiteral("/usr/bin/quorvel")},
        {QStringLiteral("/home/ada/My Apps/quorvel"), QStringLiteral("\"/home/ada/My Apps/quorvel\"")},
        {QStringLiteral("/opt/100%/quorvel"), QStringLiteral("/opt/100%%/quorvel")},
        {QStringLiteral("/opt/a$b/quorvel"), QStringLiteral("\"/opt/a\\\\$b/quorvel\"")},
    };
    for (const auto& [program, exec] : cases)
        EXPECT_EQ(autostartExecLine(program), exec) << program.toStdString();
}

} // namespace
} // namespace quorvel
