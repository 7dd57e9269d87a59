#pragma once

#include "model/payloads/payload.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

class KeyboardLayout;
struct Shortcut;

// One small picture of a waiting item.
struct StackChip {
    enum class Kind { picture, symbol, text };
    Kind kind = Kind::symbol;
    QImage picture; // for a picture
    QString symbol; // for a symbol chip
    QString word; // under the symbol
    QString text; // for a text chip

    bool operator==(const StackChip& other) const
    {
        return kind == other.kind && picture.cacheKey() == other.picture.cacheKey() && symbol == other.symbol &&
            word == other.word && text == other.text;
    }
};

struct StackChipSources {
    std::function<std::optional<QImage>(const Payload&)> thumbnail;
    std::function<bool(const QString&)> isPrivate; // concealed, or looks private
};

// How many of the newest items get a chip.
inline constexpr int stackChipCount = 6;

// The chips of the newest six items, oldest first; a picture without a thumbnail has none.
QList<StackChip> stackChips(const QList<Payload>& items, const StackChipSources& sources);
// "+N" for the items beyond the newest six; none while there are six or fewer.
std::optional<QString> stackOverflowText(int count);
// "1 thing", "N things".
QString stackCountText(int count);
// The Send list's shortcut as keys ("Ctrl+Shift+Space"), or "Your shortcut" without one.
QString stackShortcutText(const std::optional<Shortcut>& shortcut, const KeyboardLayout& layout);

} // namespace quorvel
