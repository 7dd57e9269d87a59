#include "platform/sim/sim_pasteboard.h"

namespace quorvel::sim {

QStringList SimPasteboard::types() const
{
    if (!ownerAnswers)
        return {};
    QStringList names;
    for (const auto& [type, bytes] : held)
        names.append(type);
    return names;
}

std::optional<QByteArray> SimPasteboard::data(const QString& type) const
{
    if (!ownerAnswers)
        return std::nullopt;
    for (const auto& [name, bytes] : held)
        if (name == type)
            return bytes;
    return std::nullopt;
}

std::unique_ptr<PasteboardContents> SimPasteboard::readerForOtherThread(std::chrono::milliseconds bound) const
{
    if (!ownerAnswers)
        return std::make_unique<PasteboardSnapshot>(PasteboardSnapshot::unanswered());
    return Pasteboard::readerForOtherThread(bound);
}

bool SimPasteboard::write(const Contents& contents)
{
    if (refusing)
        return false;
    // Whoever writes now holds the clipboard, and answers.
    ownerAnswers = true;
    held = contents;
    ++count;
    return true;
}

void SimPasteboard::clearContents()
{
    ownerAnswers = true;
    held.clear();
    ++count;
}

} // namespace quorvel::sim
