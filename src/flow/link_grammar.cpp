#include "flow/link_grammar.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <array>

namespace quorvel {

namespace {

constexpr std::array<std::pair<AppAction, QLatin1StringView>, 17> linkWords{{
    {AppAction::screenshot, QLatin1StringView("area")},
    {AppAction::window, QLatin1StringView("window")},
    {AppAction::fullScreen, QLatin1StringView("screen")},
    {AppAction::textFromArea, QLatin1StringView("read")},
    {AppAction::record, QLatin1StringView("record")},
    {AppAction::selection, QLatin1StringView("text")},
    {AppAction::selectionWithLink, QLatin1StringView("text-link")},
    {AppAction::page, QLatin1StringView("page")},
    {AppAction::clipboard, QLatin1StringView("clipboard")},
    {AppAction::file, QLatin1StringView("file")},
    {AppAction::dictate, QLatin1StringView("dictate")},
    {AppAction::voiceCommand, QLatin1StringView("command")},
    {AppAction::palette, QLatin1StringView("list")},
    {AppAction::screenshotToClipboard, QLatin1StringView("copy-area")},
    {AppAction::longScreenshot, QLatin1StringView("long")},
    {AppAction::repeatLast, QLatin1StringView("repeat")},
    {AppAction::screenshotMarkup, QLatin1StringView("markup")},
}};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// `piece` with its percent escapes decoded as UTF-8; nothing for a broken escape or
// bytes that are not UTF-8, so an unreadable query is never half-read.
std::optional<QString> percentDecoded(QStringView piece)
{
    const QByteArray raw = piece.toUtf8();
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            bytes.append(raw[i]);
            continue;
        }
        if (i + 2 >= raw.size())
            return std::nullopt;
        const int high = hexDigit(raw[i + 1]);
        const int low = hexDigit(raw[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The query of `link` as written: after the first "?" and before the fragment.
QStringView rawQuery(QStringView link)
{
    const qsizetype fragment = link.indexOf(u'#');
    const QStringView beforeFragment = fragment < 0 ? link : link.left(fragment);
    const qsizetype question = beforeFragment.indexOf(u'?');
    return question < 0 ? QStringView() : beforeFragment.mid(question + 1);
}

std::optional<std::vector<LinkQueryItem>> queryItems(QStringView query)
{
    std::vector<LinkQueryItem> items;
    if (query.isEmpty())
        return items;
    for (const QStringView piece : query.split(u'&')) {
        const qsizetype equals = piece.indexOf(u'=');
        const auto name = percentDecoded(equals < 0 ? piece : piece.left(equals));
        if (!name)
            return std::nullopt;
        std::optional<QString> value;
        if (equals >= 0) {
            value = percentDecoded(piece.mid(equals + 1));
            if (!value)
                return std::nullopt;
        }
        items.emplace_back(*name, std::move(value));
    }
    return items;
}

} // namespace

std::optional<LinkRequest> parseLink(QStringView link)
{
    if (link.size() > maxLinkLength)
        return std::nullopt;
    const QUrl url(link.toString());
    if (url.scheme().toLower() != QLatin1String("quorvel"))
        return std::nullopt;
    const QString host = url.host();
    if (host.isEmpty())
        return std::nullopt;
    const auto action = actionForLinkWord(host);
    if (!action)
        return std::nullopt;
    const auto items = queryItems(rawQuery(link));
    if (!items)
        return std::nullopt;

    LinkRequest request;
    request.action = *action;
    if (const auto ask = linkQueryValue(*items, u"ask"))
        request.ask = leftGraphemes(*ask, maxLinkQuestionLength);
    if (const auto voice = linkQueryValue(*items, u"voice")) {
        const QString word = voice->toLower();
        request.voice = word == QLatin1String("1") || word == QLatin1String("yes") || word == QLatin1String("true");
    }
    request.to = linkQueryValue(*items, u"to");
    return request;
}

std::optional<QString> linkQueryValue(const std::vector<LinkQueryItem>& items, QStringView name)
{
    for (const auto& [itemName, value] : items) {
        if (itemName != name)
            continue;
        if (!value)
            return std::nullopt;
        QString trimmed = value->trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed;
    }
    return std::nullopt;
}

QString linkWord(AppAction action)
{
    for (const auto& [known, word] : linkWords)
        if (known == action)
            return word;
    return QString();
}

std::optional<AppAction> actionForLinkWord(QStringView word)
{
    for (const auto& [action, known] : linkWords)
        if (word.compare(known, Qt::CaseInsensitive) == 0)
            return action;
    return std::nullopt;
}

QString linkFor(const LinkRequest& request)
{
    QStringList items;
    const auto add = [&](QLatin1StringView name, const QString& value) {
        items.append(name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    if (request.to)
        add(QLatin1StringView("to"), *request.to);
    if (request.ask)
        add(QLatin1StringView("ask"), *request.ask);
    if (request.voice)
        add(QLatin1StringView("voice"), QStringLiteral("1"));
    QString link = QStringLiteral("quorvel://") + linkWord(request.action);
    if (!items.isEmpty())
        link += u'?' + items.join(u'&');
    return link;
}

QString leftGraphemes(const QString& text, qsizetype length)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (count < length) {
        if (finder.toNextBoundary() < 0)
            return text;
        ++count;
    }
    return text.left(finder.position());
}

} // namespace quorvel
