#pragma once

#include "model/localized_text.h"
#include "model/settings/raw_value.h"

namespace quorvel {

// The localised text of a choice from a table of English texts, one per case in
// declaration order.
template <typename Enum, std::size_t count>
QString localizedCaseText(Enum value, const char* const (&englishTexts)[count])
{
    static_assert(count == RawValues<Enum>::table.size(), "one text per case");
    return localizedText(QString::fromUtf8(englishTexts[static_cast<std::size_t>(value)]));
}

} // namespace quorvel
