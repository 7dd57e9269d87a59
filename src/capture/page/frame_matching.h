#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel {

// One entry per pixel row of a picture, top row first: a hash of each of 12 vertical
// bands, so that rows can be compared band by band and a row that differs in part still
// counts for the rest.
constexpr int rowHashBands = 12;
using RowHash = std::array<std::uint64_t, rowHashBands>;
using RowHashTable = std::vector<RowHash>;

// The row hashes of `picture` (colour bytes of every 4th pixel of each band); empty for
// a null picture.
RowHashTable rowHashes(const QImage& picture);

// The share of equal (row, band) hashes, 0…1; 0 for tables of different heights or none.
double hashSimilarity(const RowHashTable& a, const RowHashTable& b);

// How the page under a fixed rectangle moved between an older and a newer picture.
struct ScrollMatch {
    int shift = 0; // rows the content moved up, at least 1
    int footer = 0; // rows at the bottom equal in both pictures
    int header = 0; // rows at the top equal in both pictures

    bool operator==(const ScrollMatch&) const = default;

    // None for pictures that are identical, too low (40 rows or fewer between the fixed
    // rows) or that do not overlap convincingly.
    static std::optional<ScrollMatch> find(const RowHashTable& older, const RowHashTable& newer);
};

// The row of `haystack` where the top row of `needle` lies, found from the needle's
// middle half; none for a needle of 40 rows or fewer or without a convincing place.
std::optional<int> locateRows(const RowHashTable& needle, const RowHashTable& haystack);

} // namespace quorvel
