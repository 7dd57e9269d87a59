#include "platform/sim/sim_pasteboard.h"

namespace quorvel::sim {

QStringList SimPasteboard::types() const
{
    QStringList names;
    for (const auto& [type, bytes] : held)
        names.append(type);
    return names;
}

std::optional<QByteArray> SimPasteboard::data(const QString& type) const
{
    for (const auto& [name, bytes] : held)
        if (name == type)
            return bytes;
    return std::nullopt;
}

bool SimPasteboard::write(const Contents& contents)
{
    if (refusing)
        return false;
    held = contents;
    ++count;
    return true;
}

void SimPasteboard::clearContents()
{
    held.clear();
    ++count;
}

} // namespace quorvel::sim
