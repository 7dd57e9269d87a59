#include "services/build_facts.h"

#include "model/localized_text.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace quorvel {

namespace {

std::optional<QString> given(const char* value)
{
    const QString text = QString::fromUtf8(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QUrl> endpoint(const QString& host, const QString& path)
{
    const QUrl url(host);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery() || url.hasFragment() ||
        !url.userInfo().isEmpty())
        return std::nullopt;
    QUrl result = url;
    result.setPath(path);
    return result;
}

} // namespace

BuildFacts BuildFacts::ofThisBuild()
{
    return {given(QUORVEL_VERSION), given(QUORVEL_BUILD_NUMBER), given(QUORVEL_RELEASE_DATE)};
}

QString versionText(const BuildFacts& facts)
{
    const QString version = facts.shortVersion.value_or(QStringLiteral("?"));
    if (!facts.buildNumber)
        return version;
    return version + QStringLiteral(" (") + *facts.buildNumber + QLatin1Char(')');
}

std::optional<QDateTime> releaseDate(const BuildFacts& facts)
{
    // The length check comes first: a lenient parser would take "2026-3-02" too.
    if (!facts.releaseDay || facts.releaseDay->size() != 10)
        return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!pattern.match(*facts.releaseDay).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(*facts.releaseDay, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

qint64 buildNumber(const BuildFacts& facts)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!facts.buildNumber || !pattern.match(*facts.buildNumber).hasMatch())
        return 0;
    bool ok = false;
    const qint64 number = facts.buildNumber->toLongLong(&ok);
    return ok ? number : 0;
}

ServiceAddresses ServiceAddresses::fromSettings(const QString& usageHost, const QString& feedbackHost,
                                                const QString& supportAddress)
{
    static const QRegularExpression mailAddress(QStringLiteral("^[^@\\s?&#/:]+@[^@\\s?&#/:]+$"));
    return {endpoint(usageHost, QStringLiteral("/api/a")), endpoint(feedbackHost, QStringLiteral("/api/feedback")),
            mailAddress.match(supportAddress).hasMatch() ? supportAddress : QString()};
}

ServiceAddresses ServiceAddresses::ofThisBuild()
{
    return fromSettings(QStringLiteral(QUORVEL_USAGE_HOST), QStringLiteral(QUORVEL_FEEDBACK_HOST),
                        QStringLiteral(QUORVEL_SUPPORT_ADDRESS));
}

QString usageNotSentText()
{
    return localizedText(QStringLiteral("This copy of Quorvel was built without a usage address, so it sends "
                                        "no usage notes."));
}

} // namespace quorvel
