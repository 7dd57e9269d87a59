#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// What the user chose on the bar after a capture; the raw values are what the usage
// notes carry.
enum class AfterChoice { send, markUp, voice, stack, copy, cancel };

QString rawValue(AfterChoice choice);
// Exactly the six raw values, case-sensitive; anything else is none.
std::optional<AfterChoice> afterChoiceFromRaw(const QString& raw);

} // namespace quorvel
