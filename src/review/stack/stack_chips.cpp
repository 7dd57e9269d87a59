#include "review/stack/stack_chips.h"

#include "model/localized_text.h"
#include "model/shortcut.h"

#include <algorithm>

namespace quorvel {

namespace {

std::optional<StackChip> chipFor(const Payload& payload, const StackChipSources& sources)
{
    auto symbolChip = [](const char* symbol, const QString& word) {
        StackChip chip;
        chip.symbol = QString::fromLatin1(symbol);
        chip.word = localizedText(word);
        return chip;
    };
    return std::visit(
        [&](const auto& item) -> std::optional<StackChip> {
            using Item = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, Payload::Image>) {
                const std::optional<QImage> picture = sources.thumbnail ? sources.thumbnail(payload) : std::nullopt;
                if (!picture || picture->isNull())
                    return std::nullopt;
                StackChip chip;
                chip.kind = StackChip::Kind::picture;
                chip.picture = *picture;
                return chip;
            } else if constexpr (std::is_same_v<Item, Payload::Video>) {
                return symbolChip("film", QStringLiteral("Video"));
            } else if constexpr (std::is_same_v<Item, Payload::File> || std::is_same_v<Item, Payload::Files>) {
                return symbolChip("doc", payload.kindName());
            } else if constexpr (std::is_same_v<Item, Payload::Link>) {
                return symbolChip("link", QStringLiteral("Page"));
            } else {
                StackChip chip;
                chip.kind = StackChip::Kind::text;
                chip.text = sources.isPrivate && sources.isPrivate(item.text) ? localizedText(QStringLiteral("Hidden"))
                                                                              : item.text;
                return chip;
            }
        },
        payload.value());
}

} // namespace

QList<StackChip> stackChips(const QList<Payload>& items, const StackChipSources& sources)
{
    QList<StackChip> chips;
    for (qsizetype index = std::max<qsizetype>(0, items.size() - stackChipCount); index < items.size(); ++index)
        if (std::optional<StackChip> chip = chipFor(items.at(index), sources))
            chips.append(*chip);
    return chips;
}

std::optional<QString> stackOverflowText(int count)
{
    if (count <= stackChipCount)
        return std::nullopt;
    return localizedFormat(QStringLiteral("+%@"), {QString::number(count - stackChipCount)});
}

QString stackCountText(int count)
{
    return bindOneLetterWords(localizedPlural(count, QStringLiteral("1 thing"), QStringLiteral("%d things")));
}

QString stackShortcutText(const std::optional<Shortcut>& shortcut, const KeyboardLayout& layout)
{
    if (!shortcut)
        return localizedText(QStringLiteral("Your shortcut"));
    return shortcut->displayText(layout);
}

} // namespace quorvel
