#include "services/updates/update_feed.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <limits>

namespace quorvel::updateFeed {

namespace {

constexpr qsizetype maximumVersionLength = 64;
constexpr qsizetype maximumAddressLength = 2048;
// Integers above this do not survive a JSON number.
constexpr double largestExactInteger = 9007199254740992.0;

std::optional<qint64> wholeNumber(const QJsonValue& value, qint64 least, qint64 most)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number > largestExactInteger ||
        number < double(least) || number > double(most))
        return std::nullopt;
    return qint64(number);
}

// An address in its one canonical spelling, so the signed manifest has one form too.
std::optional<QUrl> address(const QJsonValue& value, const Rules& rules)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > maximumAddressLength)
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.toString(QUrl::FullyEncoded) != text || !isAllowedAddress(url, rules))
        return std::nullopt;
    return url;
}

std::optional<QString> version(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > maximumVersionLength)
        return std::nullopt;
    for (const QChar character : text) {
        // One line of printable text: a line break would forge a field of the manifest.
        if (!character.isPrint())
            return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> hexDigest(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 64)
        return std::nullopt;
    for (const QChar character : text) {
        if (!((character >= u'0' && character <= u'9') || (character >= u'a' && character <= u'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

std::optional<QByteArray> signature(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<UpdateItem> item(const QJsonValue& value, const Rules& rules)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    UpdateItem parsed;
    const auto build = wholeNumber(object.value(QLatin1String("build")), 1, std::numeric_limits<qint64>::max());
    const auto shown = version(object.value(QLatin1String("version")));
    const auto url = address(object.value(QLatin1String("url")), rules);
    const auto length = wholeNumber(object.value(QLatin1String("length")), 1, maximumArchiveBytes);
    const auto sha256 = hexDigest(object.value(QLatin1String("sha256")));
    const auto signed_ = signature(object.value(QLatin1String("signature")));
    if (!build || !shown || !url || !length || !sha256 || !signed_)
        return std::nullopt;
    parsed.build = *build;
    parsed.version = *shown;
    parsed.url = *url;
    parsed.length = *length;
    parsed.sha256 = *sha256;
    parsed.signature = *signed_;
    const QJsonValue notes = object.value(QLatin1String("notes"));
    if (!notes.isUndefined() && !notes.isNull()) {
        // Release notes open in the browser: HTTPS only, whatever the tests allow.
        const auto page = address(notes, Rules{});
        if (!page)
            return std::nullopt;
        parsed.notes = page;
    }
    return parsed;
}

UpdateError invalid(const QString& why)
{
    return UpdateError{UpdateError::Code::feedInvalid,
                       QStringLiteral("The list of versions couldn't be read (%1).").arg(why)};
}

} // namespace

bool isAllowedAddress(const QUrl& url, const Rules& rules)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (!rules.loopbackHttpAllowed || url.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress host(url.host());
    return url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}

std::variant<Parsed, UpdateError> parse(const QByteArray& bytes, const Rules& rules)
{
    if (bytes.size() > maximumFeedBytes)
        return invalid(QStringLiteral("too long"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return invalid(QStringLiteral("not JSON"));
    const QJsonObject root = document.object();
    if (wholeNumber(root.value(QLatin1String("format")), 1, 1) != 1)
        return invalid(QStringLiteral("unknown format"));
    const QJsonValue items = root.value(QLatin1String("items"));
    if (!items.isArray() || items.toArray().size() > maximumItems)
        return invalid(QStringLiteral("no list of builds"));

    Parsed parsed;
    QSet<qint64> builds;
    for (const QJsonValue& value : items.toArray()) {
        auto one = item(value, rules);
        if (!one || builds.contains(one->build)) {
            ++parsed.invalidItems;
            continue;
        }
        builds.insert(one->build);
        parsed.items.append(std::move(*one));
    }
    return parsed;
}

QByteArray manifest(const UpdateItem& item)
{
    return QByteArrayLiteral("quorvel-update\nbuild=") + QByteArray::number(item.build) +
        QByteArrayLiteral("\nversion=") + item.version.toUtf8() + QByteArrayLiteral("\nlength=") +
        QByteArray::number(item.length) + QByteArrayLiteral("\nsha256=") + item.sha256.toHex() +
        QByteArrayLiteral("\nurl=") + item.url.toString(QUrl::FullyEncoded).toUtf8() + '\n';
}

std::optional<UpdateItem> newest(const QList<UpdateItem>& items, qint64 currentBuild)
{
    std::optional<UpdateItem> best;
    for (const auto& candidate : items) {
        if (candidate.build > currentBuild && (!best || candidate.build > best->build))
            best = candidate;
    }
    return best;
}

} // namespace quorvel::updateFeed
