// The one main of every test executable: an offscreen QApplication, a private home and
// XDG folders for this process, and the test-run fact switched on.

#include "platform/application_identity.h"
#include "platform/log.h"
#include "platform/test_run.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void pointFoldersAt(const QString& root)
{
    const QDir base(root);
    const QList<QPair<const char*, const char*>> folders = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_STATE_HOME", "state"},
        {"TMPDIR", "tmp"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [variable, folder] : folders) {
        const QString path = base.filePath(QString::fromLatin1(folder));
        base.mkpath(path);
        // Qt insists that the runtime folder is private; the others may as well be.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, path.toLocal8Bit());
    }
    // The machine's language never decides a test's outcome.
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LANGUAGE", "en");
    qputenv("XKB_DEFAULT_LAYOUT", "us");
    // Desktop settings come from memory, never from the machine's own; this also keeps the
    // settings service's bus connection, which ends its process when the tests' session bus
    // goes away, out of every test process and of the programs they start.
    qputenv("GSETTINGS_BACKEND", "memory");
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    pointFoldersAt(root.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    quorvel::setTestRun(true);
    QApplication application(argc, argv);
    quorvel::applyApplicationIdentity();
    quorvel::LogStore::install();

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
