#include "services/feedback/feedback_report.h"

#include "model/localized_text.h"
#include "services/feedback/ordered_json.h"

#include <QUrlQuery>

namespace quorvel::feedback {

QString rawWord(Kind kind)
{
    switch (kind) {
    case Kind::bug:
        return QStringLiteral("bug");
    case Kind::idea:
        return QStringLiteral("idea");
    case Kind::feedback:
        return QStringLiteral("feedback");
    }
    return {};
}

std::optional<Kind> kindFromRawWord(const QString& word)
{
    for (const Kind kind : allKinds)
        if (rawWord(kind) == word)
            return kind;
    return std::nullopt;
}

QString title(Kind kind)
{
    switch (kind) {
    case Kind::bug:
        return localizedText(QStringLiteral("Something's wrong"));
    case Kind::idea:
        return localizedText(QStringLiteral("An idea"));
    case Kind::feedback:
        return localizedText(QStringLiteral("Feedback"));
    }
    return {};
}

QString prompt(Kind kind)
{
    switch (kind) {
    case Kind::bug:
        return localizedText(QStringLiteral("What did you do, what happened, and what did you expect?"));
    case Kind::idea:
        return localizedText(QStringLiteral("What would you like Quorvel to do, and when would you use it?"));
    case Kind::feedback:
        return localizedText(QStringLiteral("What works for you, and what gets in the way?"));
    }
    return {};
}

QByteArray Report::toJson() const
{
    OrderedJsonObject json;
    json.add(QStringLiteral("kind"), kind)
        .add(QStringLiteral("text"), text)
        .add(QStringLiteral("email"), email)
        .add(QStringLiteral("version"), version);
    if (details)
        json.add(QStringLiteral("details"), *details);
    json.add(QStringLiteral("source"), source);
    return json.toJson();
}

std::optional<QUrl> mailLink(const Report& report, const QString& supportAddress, bool detailsOnClipboard)
{
    if (supportAddress.isEmpty())
        return std::nullopt;
    const auto kind = kindFromRawWord(report.kind);
    QString body = report.text;
    if (detailsOnClipboard)
        body += QStringLiteral("\n\n(Details are on the clipboard. Paste them here.)");
    // Everything but the unreserved characters is encoded, so no text can end a query item.
    const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(supportAddress);
    link.setQuery(QStringLiteral("subject=") +
                      encoded(localizedFormat(QStringLiteral("Quorvel %@"), {kind ? title(*kind) : report.kind})) +
                      QStringLiteral("&body=") + encoded(body),
                  QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}

} // namespace quorvel::feedback
