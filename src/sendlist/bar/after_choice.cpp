#include "sendlist/bar/after_choice.h"

#include <array>
#include <utility>

namespace quorvel {

namespace {

constexpr std::array<std::pair<AfterChoice, const char*>, 6> afterChoiceNames{{
    {AfterChoice::send, "send"},
    {AfterChoice::markUp, "markup"},
    {AfterChoice::voice, "voice"},
    {AfterChoice::stack, "stack"},
    {AfterChoice::copy, "copy"},
    {AfterChoice::cancel, "cancel"},
}};

} // namespace

QString rawValue(AfterChoice choice)
{
    for (const auto& [value, raw] : afterChoiceNames)
        if (value == choice)
            return QString::fromLatin1(raw);
    return {};
}

std::optional<AfterChoice> afterChoiceFromRaw(const QString& raw)
{
    for (const auto& [value, text] : afterChoiceNames)
        if (raw == QLatin1String(text))
            return value;
    return std::nullopt;
}

} // namespace quorvel
