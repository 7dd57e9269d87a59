#include "services/updates/update_setup.h"

#include "platform/log.h"
#include "services/updates/update_build_settings.h"
#include "services/updates/update_signature.h"
#include "services/updates/user_folder_install.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace quorvel {

FeedUpdater::Settings updateSettingsForThisCopy(const QString& executablePath)
{
    const UpdateBuildSettings& build = updateBuildSettings();
    FeedUpdater::Settings settings;
    settings.feed = QUrl(build.feed, QUrl::StrictMode);
    settings.publicKeys = parseUpdatePublicKeys(build.publicKeys);
    settings.currentBuild = build.build;
    settings.downloadFolder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Updates");
    if (const auto root = userFolderInstall::rootOf(executablePath)) {
        settings.installation = FeedUpdater::Installation::userFolder;
        settings.installRoot = *root;
    } else if (QFileInfo(executablePath).canonicalFilePath().startsWith(QLatin1String("/usr/"))) {
        settings.installation = FeedUpdater::Installation::packageManager;
    }
    return settings;
}

QUrl releaseNotesPage()
{
    const QString site = updateBuildSettings().website;
    if (site.isEmpty())
        return {};
    return QUrl(site + QStringLiteral("/whats-new.html"));
}

void relaunchAfterQuit(const QString& executable)
{
    // The waiting shell takes the process id and the program as arguments, never as code.
    const QString waitThenStart =
        QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; shift; exec \"$@\"");
    const bool started =
        QProcess::startDetached(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), waitThenStart, QStringLiteral("quorvel-relaunch"),
                                 QString::number(QCoreApplication::applicationPid()), executable});
    if (!started)
        qCWarning(logUpdates, "couldn't start the installed version: %s", qUtf8Printable(executable));
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace quorvel
