#include "platform/pasteboard.h"

namespace quorvel {

std::optional<QString> PasteboardContents::string() const
{
    auto text = data(Pasteboard::textType);
    if (!text)
        text = data(QStringLiteral("text/plain"));
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

std::unique_ptr<PasteboardContents> Pasteboard::readerForOtherThread(std::chrono::milliseconds) const
{
    return std::make_unique<PasteboardSnapshot>(*this);
}

PasteboardSnapshot::PasteboardSnapshot(const PasteboardContents& from)
    : typeNames(from.types())
{
    for (const QString& type : typeNames)
        items.append(from.data(type));
    silentOwner = from.ownerDidNotAnswer();
}

PasteboardSnapshot PasteboardSnapshot::unanswered()
{
    PasteboardSnapshot nothing;
    nothing.silentOwner = true;
    return nothing;
}

std::optional<QByteArray> PasteboardSnapshot::data(const QString& type) const
{
    const qsizetype at = typeNames.indexOf(type);
    return at < 0 ? std::nullopt : items.at(at);
}

} // namespace quorvel
