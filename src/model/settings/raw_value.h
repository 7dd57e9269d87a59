#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvel {

// Choices are enums whose raw value is the case name, stored as text in settings and
// JSON. Each enum lists its cases once, in declaration order, by specialising RawValues:
//
//   template <> struct RawValues<Theme> {
//       static constexpr std::array table{std::pair{Theme::system, std::string_view("system")}, …};
//   };
template <typename Enum> struct RawValues;

template <typename Enum> constexpr auto allCases()
{
    constexpr auto& table = RawValues<Enum>::table;
    std::array<Enum, table.size()> cases{};
    for (std::size_t i = 0; i < table.size(); ++i)
        cases[i] = table[i].first;
    return cases;
}

template <typename Enum> QString rawValue(Enum value)
{
    for (const auto& [candidate, raw] : RawValues<Enum>::table)
        if (candidate == value)
            return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    return {};
}

// Exact and case-sensitive: any other text gives nothing.
template <typename Enum> std::optional<Enum> fromRawValue(QStringView text)
{
    for (const auto& [candidate, raw] : RawValues<Enum>::table)
        if (text == QLatin1String(raw.data(), qsizetype(raw.size())))
            return candidate;
    return std::nullopt;
}

} // namespace quorvel
