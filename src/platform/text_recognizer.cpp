#include "platform/text_recognizer.h"

namespace quorvel {

std::optional<QRectF> RecognizedLine::boxOfRange(qsizetype start, qsizetype length) const
{
    std::optional<QRectF> united;
    const qsizetype end = qMin(start + length, characterBoxes.size());
    for (qsizetype at = qMax<qsizetype>(start, 0); at < end; ++at) {
        const QRectF& character = characterBoxes.at(at);
        if (character.isEmpty())
            continue;
        united = united ? united->united(character) : character;
    }
    return united;
}

} // namespace quorvel
