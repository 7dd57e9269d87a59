#include "services/usage/usage_sender.h"

#include "platform/defaults.h"
#include "platform/permissions.h"
#include "platform/test_run.h"
#include "services/json_poster.h"
#include "services/usage_notes.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMutexLocker>
#include <QSysInfo>
#include <QUuid>

namespace quorvel {

namespace {

const QString idKey = QStringLiteral("analytics.id");
const QString lastBuildKey = QStringLiteral("analytics.lastBuild");
const QString lastDayKey = QStringLiteral("analytics.lastDay");
const QString permissionsKey = QStringLiteral("analytics.permissions");

// The system's release as major and minor number: "12.4"; a release without a minor
// number counts as ".0".
QString majorMinor(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    bool numeric = false;
    parts.value(0).toInt(&numeric);
    if (!numeric)
        return {};
    return parts.value(0) + QLatin1Char('.') + (parts.size() > 1 ? parts.value(1) : QStringLiteral("0"));
}

} // namespace

UsageSender::Environment UsageSender::Environment::ofThisSystem()
{
    return {BuildFacts::ofThisBuild(), QTimeZone::systemTimeZone(), QLocale::system().uiLanguages(),
            majorMinor(QSysInfo::productVersion())};
}

UsageSender::UsageSender(Services services, std::optional<QUrl> endpoint, Environment environment, QObject* parent)
    : QObject(parent)
    , services(services)
    , endpoint(std::move(endpoint))
    , environment(std::move(environment))
{
    services.notes.setStartSending([this] { flush(false); });
}

UsageSender::~UsageSender()
{
    services.notes.setStartSending({});
}

void UsageSender::start()
{
    if (isTestRun())
        return;
    noteDailyAndUpgrade();
    scheduleTick();
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { flush(true); });
}

void UsageSender::scheduleTick()
{
    tick.start(services.scheduler, sendInterval, [this] {
        notePermissionsGranted();
        flush(false);
        scheduleTick();
    });
}

void UsageSender::flush(bool wait)
{
    const QList<QVariantMap> batch = services.notes.takeAll();
    if (batch.isEmpty() || !services.notes.isSharing() || !endpoint)
        return;
    QJsonArray events;
    for (const auto& note : batch)
        events.append(QJsonObject::fromVariantMap(note));
    const QJsonObject body{
        {QStringLiteral("id"), usageID()},
        {QStringLiteral("common"), usageCommon()},
        {QStringLiteral("events"), events},
    };
    const auto ticket =
        services.poster.post(*endpoint, QJsonDocument(body).toJson(QJsonDocument::Compact), requestTimeout);
    if (wait)
        ticket->waitFor(quitWait);
}

QString UsageSender::usageID()
{
    // Two first askers at once must not make two numbers.
    QMutexLocker locker(&idLock);
    if (const auto stored = services.defaults.text(idKey))
        return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    services.defaults.set(idKey, id);
    return id;
}

QJsonObject UsageSender::usageCommon() const
{
    return {
        {QStringLiteral("version"), environment.build.shortVersion.value_or(QString())},
        {QStringLiteral("build"), buildNumber(environment.build)},
        {QStringLiteral("macos"), environment.systemVersion},
        {QStringLiteral("lang"), environment.preferredLanguages.value(0).left(2)},
        {QStringLiteral("onboarded"),
         services.defaults.boolean(QStringLiteral("hasFinishedOnboarding")).value_or(false)},
    };
}

void UsageSender::noteDailyAndUpgrade()
{
    const qint64 build = buildNumber(environment.build);
    const qint64 lastBuild = services.defaults.integer(lastBuildKey).value_or(0);
    if (lastBuild > 0 && lastBuild < build)
        services.notes.track(QStringLiteral("update_installed"), {{QStringLiteral("from_build"), lastBuild}});
    services.defaults.set(lastBuildKey, build);

    const QString today =
        services.scheduler.currentDateTime().toTimeZone(environment.zone).date().toString(QStringLiteral("yyyy-MM-dd"));
    if (services.defaults.text(lastDayKey) == today)
        return;
    services.defaults.set(lastDayKey, today);
    services.notes.track(QStringLiteral("app_opened"));
}

void UsageSender::notePermissionsGranted()
{
    const QList<std::pair<QString, Permissions::Pane>> checked = {
        {QStringLiteral("screen"), Permissions::Pane::screen},
        {QStringLiteral("accessibility"), Permissions::Pane::accessibility},
        {QStringLiteral("microphone"), Permissions::Pane::microphone},
    };
    const QVariantMap stored = services.defaults.dictionary(permissionsKey).value_or(QVariantMap{});
    QVariantMap now;
    for (const auto& [name, pane] : checked) {
        const bool granted = services.permissions.isGranted(pane);
        const QVariant before = stored.value(name);
        const bool wasGranted = before.typeId() == QMetaType::Bool && before.toBool();
        if (granted && !wasGranted)
            services.notes.track(QStringLiteral("permission_granted"), {{QStringLiteral("permission"), name}});
        now.insert(name, granted);
    }
    services.defaults.set(permissionsKey, now);
}

} // namespace quorvel
