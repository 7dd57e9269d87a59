#include "delivery/pasteboard_items.h"

#include "capture/private_text.h"
#include "model/file_names.h"
#include "model/history/handoffs_folder.h"

#include <chrono>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

constexpr auto secretLifetime = 60s;

// The private marker that clipboard managers on Linux honour; they know no marker for
// passing content, so an ordinary write carries none.
const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

template <class... Cases> struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

Pasteboard::Contents textItem(const QString& text)
{
    return {{Pasteboard::textType, text.toUtf8()}};
}

Pasteboard::Contents fileItems(const QList<QUrl>& urls)
{
    QByteArray list;
    for (const QUrl& url : urls)
        list += url.toEncoded() + "\r\n";
    return {{Pasteboard::fileListType, list}};
}

QString quotedPaths(const QList<QUrl>& urls)
{
    QStringList words;
    for (const QUrl& url : urls)
        words.append(shellQuoted(url.toLocalFile()));
    return words.join(QLatin1Char(' '));
}

bool isPrivateText(const QString& text, const ConcealedTexts& concealedTexts)
{
    return concealedTexts.contains(text) || looksPrivate(text);
}

} // namespace

QString shellQuoted(const QString& path)
{
    QString inner = path;
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

std::optional<Pasteboard::Contents> pasteboardItems(const Payload& payload, const std::optional<AgentTarget>& target,
                                                    const QDateTime& date)
{
    const bool terminal = target && target->isTerminal;
    return std::visit(Overloaded{
                          [&](const Payload::Image& image) -> std::optional<Pasteboard::Contents> {
                              if (!terminal)
                                  return Pasteboard::Contents{{Pasteboard::pngType, image.png}};
                              const auto saved =
                                  HandoffsFolder::save(image.png, payload.fileBaseName(date), QStringLiteral("png"));
                              if (!saved)
                                  return std::nullopt;
                              return textItem(shellQuoted(saved->toLocalFile()));
                          },
                          [&](const Payload::Video& video) -> std::optional<Pasteboard::Contents> {
                              return terminal ? textItem(quotedPaths({video.url})) : fileItems({video.url});
                          },
                          [&](const Payload::File& file) -> std::optional<Pasteboard::Contents> {
                              return terminal ? textItem(quotedPaths({file.url})) : fileItems({file.url});
                          },
                          [&](const Payload::Files& files) -> std::optional<Pasteboard::Contents> {
                              return terminal ? textItem(quotedPaths(files.urls)) : fileItems(files.urls);
                          },
                          [&](const Payload::Text& text) -> std::optional<Pasteboard::Contents> {
                              return textItem(terminal ? singleLineText(text.text) : text.text);
                          },
                          [&](const Payload::Link& link) -> std::optional<Pasteboard::Contents> {
                              if (terminal || link.title.isEmpty())
                                  return textItem(link.url);
                              return textItem(link.title + QLatin1Char('\n') + link.url);
                          },
                      },
                      payload.value());
}

bool carriesSecret(const Payload& payload, const ConcealedTexts& concealedTexts)
{
    if (const auto* text = std::get_if<Payload::Text>(&payload.value()))
        return isPrivateText(text->text, concealedTexts);
    // An address can carry a password as well as any text can.
    if (const auto* link = std::get_if<Payload::Link>(&payload.value()))
        return isPrivateText(link->url, concealedTexts) || isPrivateText(link->title, concealedTexts);
    return false;
}

PasteboardWriter::PasteboardWriter(Pasteboard& pasteboard, Scheduler& scheduler, const ConcealedTexts& concealedTexts)
    : pasteboard(pasteboard)
    , scheduler(scheduler)
    , concealedTexts(concealedTexts)
{
}

PasteboardWriter::~PasteboardWriter()
{
    for (const Scheduler::TimerId clear : clears)
        scheduler.cancel(clear);
}

bool PasteboardWriter::writePasteboard(const Payload& payload, const std::optional<AgentTarget>& target)
{
    auto contents = pasteboardItems(payload, target, scheduler.currentDateTime());
    if (!contents)
        return false;
    const bool secret = carriesSecret(payload, concealedTexts);
    if (secret)
        contents->append({passwordManagerHint, QByteArrayLiteral("secret")});
    if (!pasteboard.write(*contents))
        return false;
    if (secret) {
        const qint64 written = pasteboard.changeCount();
        clears.push_back(scheduler.after(secretLifetime, [this, written] {
            // Whatever was copied since is the user's and stays.
            if (pasteboard.changeCount() == written)
                pasteboard.clearContents();
        }));
    }
    return true;
}

} // namespace quorvel
