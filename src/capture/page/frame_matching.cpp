#include "capture/page/frame_matching.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr std::uint64_t fnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnvPrime = 0x100000001b3ULL;
// Fewer rows than this between the fixed header and footer cannot be matched reliably.
constexpr int minimumMatchRows = 41;

} // namespace

RowHashTable rowHashes(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage rgba = picture.format() == QImage::Format_RGBA8888_Premultiplied
        ? picture
        : picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return {};
    const int width = rgba.width();
    std::array<int, rowHashBands + 1> bandStart{};
    for (int band = 0; band <= rowHashBands; ++band)
        bandStart[band] = static_cast<int>(static_cast<qint64>(width) * band / rowHashBands);

    RowHashTable table(static_cast<std::size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        RowHash& hashes = table[static_cast<std::size_t>(y)];
        for (int band = 0; band < rowHashBands; ++band) {
            std::uint64_t hash = fnvOffsetBasis;
            for (int x = bandStart[band]; x < bandStart[band + 1]; x += 4) {
                const uchar* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
                hash = (hash ^ pixel[0]) * fnvPrime;
                hash = (hash ^ pixel[1]) * fnvPrime;
                hash = (hash ^ pixel[2]) * fnvPrime;
            }
            hashes[static_cast<std::size_t>(band)] = hash;
        }
    }
    return table;
}

double hashSimilarity(const RowHashTable& a, const RowHashTable& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    std::size_t equal = 0;
    for (std::size_t row = 0; row < a.size(); ++row)
        for (std::size_t band = 0; band < rowHashBands; ++band)
            equal += a[row][band] == b[row][band] ? 1 : 0;
    return static_cast<double>(equal) / static_cast<double>(a.size() * rowHashBands);
}

std::optional<ScrollMatch> ScrollMatch::find(const RowHashTable& older, const RowHashTable& newer)
{
    if (older.size() != newer.size() || older.empty())
        return std::nullopt;
    const int rows = static_cast<int>(older.size());

    std::vector<std::size_t> changing;
    for (std::size_t band = 0; band < rowHashBands; ++band) {
        for (int row = 0; row < rows; ++row) {
            if (older[row][band] != newer[row][band]) {
                changing.push_back(band);
                break;
            }
        }
    }
    if (changing.empty() || rows < minimumMatchRows)
        return std::nullopt;

    const auto rowUnchanged = [&](int row) {
        return std::all_of(changing.begin(), changing.end(),
                           [&](std::size_t band) { return older[row][band] == newer[row][band]; });
    };
    int header = 0;
    while (header < rows && rowUnchanged(header))
        ++header;
    int footer = 0;
    while (footer < rows - header && rowUnchanged(rows - 1 - footer))
        ++footer;
    const int live = rows - header - footer;
    if (live < minimumMatchRows)
        return std::nullopt;

    const int overlap = live >= 200 ? live / 10 : 20;
    const int largestShift = std::max(live - overlap, 1);
    const double bandCount = static_cast<double>(changing.size());
    int bestShift = 0;
    double bestScore = -1;
    for (int shift = 1; shift <= largestShift; ++shift) {
        std::size_t equal = 0;
        for (int row = header; row < rows - footer - shift; ++row) {
            const RowHash& moved = older[row + shift];
            const RowHash& current = newer[row];
            for (std::size_t band : changing)
                equal += moved[band] == current[band] ? 1 : 0;
        }
        const double score = static_cast<double>(equal) / (static_cast<double>(live - shift) * bandCount);
        if (score > bestScore) {
            bestScore = score;
            bestShift = shift;
        }
    }
    if (bestScore < 0.6)
        return std::nullopt;
    return ScrollMatch{bestShift, footer, header};
}

std::optional<int> locateRows(const RowHashTable& needle, const RowHashTable& haystack)
{
    const int needleRows = static_cast<int>(needle.size());
    const int haystackRows = static_cast<int>(haystack.size());
    if (needleRows <= 40 || haystackRows < needleRows)
        return std::nullopt;
    const int sliceStart = needleRows / 4;
    const int sliceLength = 3 * needleRows / 4 - sliceStart;

    int bestOffset = 0;
    std::size_t bestCount = 0;
    bool any = false;
    for (int offset = 0; offset <= haystackRows - sliceLength; ++offset) {
        std::size_t count = 0;
        for (int row = 0; row < sliceLength; row += 2) {
            const RowHash& wanted = needle[static_cast<std::size_t>(sliceStart + row)];
            const RowHash& seen = haystack[static_cast<std::size_t>(offset + row)];
            for (std::size_t band = 0; band < rowHashBands; ++band)
                count += wanted[band] == seen[band] ? 1 : 0;
        }
        if (!any || count > bestCount) {
            any = true;
            bestCount = count;
            bestOffset = offset;
        }
    }
    const double needed = 0.7 * rowHashBands * ((sliceLength + 1) / 2);
    if (!any || static_cast<double>(bestCount) < needed)
        return std::nullopt;
    return std::max(0, bestOffset - sliceStart);
}

} // namespace quorvel
