#include "capture/png_encoding.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrentmap.h>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace quorvel {
namespace {

// Deflate's middle level: half the size of its fastest on screens of text, and fast enough
// once the rows are compressed in pieces side by side.
constexpr int deflateLevel = 6;
// Rows are compressed in pieces of about this many bytes, each primed with the bytes before
// it, so that pieces lose almost nothing against one stream and few are held at a time.
constexpr qsizetype pieceBytes = qsizetype(1) << 20;
constexpr qsizetype deflateWindow = 32768;
// IDAT chunks are capped so that no chunk length comes near the format's limit.
constexpr qsizetype largestChunk = qsizetype(1) << 23;

// How the rows of an image become PNG rows: one filter byte of 0 (none), then the pixels
// in red, green, blue (and alpha) order.
struct RowLayout {
    QImage pixels; // RGB32, ARGB32, RGB888 or RGBA8888
    bool withAlpha;
    qsizetype stride; // bytes of one PNG row, its filter byte included

    void write(int y, uchar* out) const
    {
        *out++ = 0;
        const uchar* in = pixels.constScanLine(y);
        const int width = pixels.width();
        if (pixels.format() == QImage::Format_RGB888 || pixels.format() == QImage::Format_RGBA8888) {
            std::copy_n(in, stride - 1, out);
            return;
        }
        const auto* argb = reinterpret_cast<const QRgb*>(in);
        for (int x = 0; x < width; ++x) {
            *out++ = uchar(qRed(argb[x]));
            *out++ = uchar(qGreen(argb[x]));
            *out++ = uchar(qBlue(argb[x]));
            if (withAlpha)
                *out++ = uchar(qAlpha(argb[x]));
        }
    }
};

struct Piece {
    int firstRow;
    int endRow;
    bool last;
};

struct CompressedPiece {
    QByteArray bytes; // empty when deflate failed
    uLong adler;
    qsizetype rawLength;
};

// One piece of the rows as raw deflate data that continues the pieces before it: primed with
// the window of rows before it, ended on a byte boundary (or as the stream's end).
CompressedPiece compressPiece(const RowLayout& layout, const Piece& piece)
{
    const int primingRows = piece.firstRow == 0
        ? 0
        : int(std::min<qsizetype>(piece.firstRow, (deflateWindow + layout.stride - 1) / layout.stride));
    const int fromRow = piece.firstRow - primingRows;
    QByteArray raw(qsizetype(piece.endRow - fromRow) * layout.stride, Qt::Uninitialized);
    auto* rawBytes = reinterpret_cast<uchar*>(raw.data());
    for (int y = fromRow; y < piece.endRow; ++y)
        layout.write(y, rawBytes + qsizetype(y - fromRow) * layout.stride);
    const qsizetype primingBytes = std::min<qsizetype>(qsizetype(primingRows) * layout.stride, deflateWindow);
    const qsizetype ownStart = qsizetype(primingRows) * layout.stride;
    const qsizetype ownLength = raw.size() - ownStart;

    CompressedPiece out{{}, adler32(0, Z_NULL, 0), ownLength};
    out.adler = adler32_z(out.adler, rawBytes + ownStart, size_t(ownLength));
    z_stream stream{};
    if (deflateInit2(&stream, deflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    QByteArray compressed(qsizetype(deflateBound(&stream, uLong(ownLength))) + 16, Qt::Uninitialized);
    bool ok = primingBytes == 0 ||
        deflateSetDictionary(&stream, rawBytes + ownStart - primingBytes, uInt(primingBytes)) == Z_OK;
    stream.next_in = rawBytes + ownStart;
    stream.avail_in = uInt(ownLength);
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    if (ok) {
        const int result = deflate(&stream, piece.last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = piece.last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    }
    if (ok) {
        compressed.truncate(qsizetype(stream.total_out));
        out.bytes = compressed;
    }
    deflateEnd(&stream);
    return out;
}

QList<Piece> piecesOf(const RowLayout& layout)
{
    const int height = layout.pixels.height();
    const int rowsPerPiece = int(std::clamp<qsizetype>(pieceBytes / layout.stride, 1, height));
    QList<Piece> pieces;
    for (int row = 0; row < height; row += rowsPerPiece) {
        const int end = std::min(height, row + rowsPerPiece);
        pieces.append({row, end, end == height});
    }
    return pieces;
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    uchar length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    png.append(reinterpret_cast<const char*>(length), 4);
    const qsizetype typeAt = png.size();
    png.append(type, 4);
    png.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(png.constData() + typeAt);
    uchar crc[4];
    qToBigEndian<quint32>(quint32(crc32_z(crc32(0, Z_NULL, 0), checked, size_t(4 + data.size()))), crc);
    png.append(reinterpret_cast<const char*>(crc), 4);
}

// The pieces, compressed side by side on threads of their own: the caller may be a thread of
// the global pool, which must not wait on work queued behind itself.
QList<CompressedPiece> compressPieces(const RowLayout& layout)
{
    const QList<Piece> pieces = piecesOf(layout);
    const auto compress = [&layout](const Piece& piece) { return compressPiece(layout, piece); };
    if (pieces.size() == 1)
        return {compress(pieces.first())};
    QThreadPool compressors;
    compressors.setMaxThreadCount(int(std::min<qsizetype>(pieces.size(), std::max(QThread::idealThreadCount(), 1))));
    return QtConcurrent::blockingMapped(&compressors, pieces, compress);
}

std::optional<QByteArray> encodeRows(const RowLayout& layout)
{
    QByteArray stream("\x78\x9c", 2); // deflate with a 32 KiB window, default level
    uLong adler = adler32(0, Z_NULL, 0);
    for (const CompressedPiece& piece : compressPieces(layout)) {
        if (piece.bytes.isEmpty())
            return std::nullopt;
        stream.append(piece.bytes);
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.rawLength));
    }
    uchar checksum[4];
    qToBigEndian<quint32>(quint32(adler), checksum);
    stream.append(reinterpret_cast<const char*>(checksum), 4);

    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(layout.pixels.width()), header.data());
    qToBigEndian<quint32>(quint32(layout.pixels.height()), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = layout.withAlpha ? 6 : 2; // RGBA or RGB; compression, filter and interlace methods 0

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(stream.size() + stream.size() / largestChunk * 12 + 64);
    appendChunk(png, "IHDR", header);
    for (qsizetype at = 0; at < stream.size(); at += largestChunk)
        appendChunk(png, "IDAT", stream.mid(at, largestChunk));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

std::optional<QByteArray> encodePNG(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    const bool withAlpha = image.hasAlphaChannel();
    // Screen pictures come as 32-bit pixels, read as they are; anything else is converted once.
    const bool asItIs = withAlpha ? image.format() == QImage::Format_ARGB32 : image.format() == QImage::Format_RGB32;
    const QImage pixels =
        asItIs ? image : image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull())
        return std::nullopt;
    return encodeRows({pixels, withAlpha, 1 + qsizetype(pixels.width()) * (withAlpha ? 4 : 3)});
}

} // namespace quorvel
