#include "capture/page/stitching.h"

#include "capture/png_encoding.h"
#include "model/history/handoffs_folder.h"
#include "model/timing_trace.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

std::vector<StitchSegment> stitchPlan(int firstFrameHeight, const QList<ScrollMatch>& matches, int cap)
{
    const int count = static_cast<int>(matches.size());
    const int footer = count > 0 ? matches.last().footer : 0;
    const int base = firstFrameHeight - footer;

    std::vector<int> seam(static_cast<std::size_t>(count) + 1, 0);
    for (int k = 0; k < count; ++k)
        seam[k] = std::min(cap, std::max(0, base - matches[k].shift - matches[k].header));

    std::vector<StitchSegment> plan;
    plan.push_back({0, 0, base - seam[0]});
    for (int k = 1; k <= count; ++k)
        plan.push_back({k, std::max(0, base - matches[k - 1].shift - seam[k - 1]), base - seam[k]});
    if (footer > 0)
        plan.push_back({count, base, firstFrameHeight});
    return plan;
}

std::optional<QImage> stitchFrames(const QList<QImage>& frames, const QList<ScrollMatch>& matches, int cap)
{
    if (frames.isEmpty() || frames.first().isNull())
        return std::nullopt;
    const int width = frames.first().width();
    const std::vector<StitchSegment> plan = stitchPlan(frames.first().height(), matches, cap);
    int total = 0;
    for (const StitchSegment& segment : plan)
        total += std::max(0, segment.endRow - segment.firstRow);
    if (total <= 0)
        return std::nullopt;
    QImage joined(width, total, QImage::Format_RGBA8888_Premultiplied);
    if (joined.isNull())
        return std::nullopt;
    joined.fill(Qt::transparent);

    int filled = 0;
    for (const StitchSegment& segment : plan) {
        if (segment.firstRow >= segment.endRow || segment.frameIndex >= frames.size())
            continue;
        const QImage& source = frames[segment.frameIndex];
        if (segment.firstRow < 0 || segment.endRow > source.height())
            continue; // rows the picture does not have: skipped without advancing
        const QImage rgba = source.format() == QImage::Format_RGBA8888_Premultiplied
            ? source
            : source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const std::size_t rowBytes = static_cast<std::size_t>(std::min(width, rgba.width())) * 4;
        for (int row = segment.firstRow; row < segment.endRow; ++row)
            std::memcpy(joined.scanLine(filled++), rgba.constScanLine(row), rowBytes);
    }
    fillEdges(joined.bits(), joined.width(), joined.height(), joined.bytesPerLine());
    return joined;
}

void fillEdges(uchar* bytes, int width, int height, qsizetype bytesPerRow)
{
    if (width < 2)
        return;
    const int reach = width > 193 ? 96 : width / 2;
    const auto fillFrom = [](uchar* row, int opaque, int from, int to) {
        for (int x = from; x < to; ++x) {
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, row + static_cast<std::ptrdiff_t>(opaque) * 4, 3);
            row[static_cast<std::ptrdiff_t>(x) * 4 + 3] = 255;
        }
    };
    for (int y = 0; y < height; ++y) {
        uchar* row = bytes + static_cast<std::ptrdiff_t>(y) * bytesPerRow;
        for (int x = 0; x < reach; ++x) {
            if (row[static_cast<std::ptrdiff_t>(x) * 4 + 3] == 255) {
                fillFrom(row, x, 0, x);
                break;
            }
        }
        for (int x = width - 1; x >= width - reach; --x) {
            if (row[static_cast<std::ptrdiff_t>(x) * 4 + 3] == 255) {
                fillFrom(row, x, x + 1, width);
                break;
            }
        }
    }
}

std::vector<RowRange> pieceRanges(int totalHeight, int frameHeight)
{
    if (totalHeight <= 0)
        return {};
    const qint64 most = std::max(3 * frameHeight / 2, 1);
    const qint64 count = std::max<qint64>((totalHeight + most - 1) / most, 1);
    std::vector<RowRange> ranges;
    for (qint64 i = 0; i < count; ++i)
        ranges.push_back({static_cast<int>(i * totalHeight / count), static_cast<int>((i + 1) * totalHeight / count)});
    return ranges;
}

CaptureResult<Payload> wholePagePayload(const QImage& stitched, int firstFrameHeight, const WholePageNaming& naming,
                                        Timing* timing)
{
    const std::vector<RowRange> ranges = pieceRanges(stitched.height(), firstFrameHeight);
    if (ranges.size() <= 1) {
        const std::optional<QByteArray> png = encodePNG(stitched);
        if (!png)
            return CaptureError::encodingFailed;
        if (timing)
            timing->markPngEncoded();
        return Payload(Payload::Image{*png, QSizeF(stitched.size()), naming(std::nullopt)});
    }
    const int count = static_cast<int>(ranges.size());
    QList<QUrl> files;
    for (int i = 0; i < count; ++i) {
        const RowRange range = ranges[static_cast<std::size_t>(i)];
        const QImage piece = stitched.copy(0, range.first, stitched.width(), range.end - range.first);
        const std::optional<QByteArray> png = piece.isNull() ? std::nullopt : encodePNG(piece);
        if (!png)
            return CaptureError::encodingFailed;
        const std::optional<QUrl> saved =
            HandoffsFolder::save(*png, naming(PieceNumber{i + 1, count}), QStringLiteral("png"));
        if (!saved)
            return CaptureError::encodingFailed;
        files.append(*saved);
    }
    return Payload(Payload::Files{files});
}

} // namespace quorvel
