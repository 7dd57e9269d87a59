#pragma once

#include "quorvel_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <optional>

namespace quorvel::test {

// A test of the application as a user's session runs it: on the real desktop, with a tray.
class TrayApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        ASSERT_TRUE(TrayApplicationRun::startTrayHost(*desktop)) << "the tray host (trayer) is needed";
        quorvel.emplace(*desktop);
        quorvel->x11().releaseHeldKeys();
    }

    void TearDown() override
    {
        quorvel.reset();
        if (desktop)
            for (QProcess* program : started)
                desktop->end(program);
    }

    // Writes the file whole, with the folders it needs.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        ASSERT_TRUE(file.commit());
    }

    // Starts a program of this desktop; it ends with the test.
    QProcess* launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra = {})
    {
        QProcess* application = desktop->launch(program, arguments, extra);
        if (application)
            started.append(application);
        return application;
    }

    // Starts mousepad with a home of its own (its settings and unsaved text); none when it
    // is not installed.
    QProcess* startEditor()
    {
        QProcessEnvironment own;
        for (const QString& folder : {QStringLiteral("config"), QStringLiteral("data"), QStringLiteral("cache")})
            own.insert(QStringLiteral("XDG_%1_HOME").arg(folder.toUpper()),
                       exchange.filePath(QStringLiteral("editor-") + folder));
        return launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
    }

    RealDesktop* desktop = nullptr;
    std::optional<TrayApplicationRun> quorvel;
    QTemporaryDir exchange; // files the test and the programs it starts hand each other
    QList<QProcess*> started;
};

} // namespace quorvel::test
