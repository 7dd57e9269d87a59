#include "capture/png_encoding.h"

#include <png.h>

#include <csetjmp>

namespace quorvel {
namespace {

void appendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// How rows of a 32-bit QImage lie in memory: blue, green, red and then alpha or padding
// on a little-endian machine, which libpng reads as they are.
bool isNative32Bit(QImage::Format format)
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian &&
        (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32);
}

// libpng reports errors by longjmp; this frame holds no objects with destructors.
bool encodeRows(const QImage& pixels, bool withAlpha, QByteArray& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBuffer, nullptr);
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    if (isNative32Bit(pixels.format())) {
        png_set_bgr(png);
        if (!withAlpha)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < pixels.height(); ++y)
        png_write_row(png, pixels.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<QByteArray> encodePNG(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    const bool withAlpha = image.hasAlphaChannel();
    // Screen pictures come as 32-bit pixels: libpng takes those without a converted copy.
    const QImage pixels = isNative32Bit(image.format()) && (image.format() == QImage::Format_ARGB32) == withAlpha
        ? image
        : image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull())
        return std::nullopt;
    QByteArray out;
    out.reserve(qsizetype(pixels.sizeInBytes() / 4));
    if (!encodeRows(pixels, withAlpha, out))
        return std::nullopt;
    return out;
}

} // namespace quorvel
