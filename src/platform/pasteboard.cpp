#include "platform/pasteboard.h"

namespace quorvel {

std::optional<QString> Pasteboard::string() const
{
    auto text = data(textType);
    if (!text)
        text = data(QStringLiteral("text/plain"));
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

} // namespace quorvel
