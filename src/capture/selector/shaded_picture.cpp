#include "capture/selector/shaded_picture.h"

#include <algorithm>

namespace quorvel {

namespace {

// `pixel` with black at 255 - `keep` over it: each channel times keep / 255, rounded the
// way the painter rounds it, so that both ways of drawing the shade give the same pixels.
inline quint32 underBlack(quint32 pixel, quint32 keep)
{
    quint32 redBlue = (pixel & 0xff00ffu) * keep;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    quint32 green = ((pixel >> 8) & 0xffu) * keep;
    green = (green + (green >> 8) + 0x80u) & 0xff00u;
    return 0xff000000u | redBlue | green;
}

void shadeRun(quint32* out, const quint32* in, int count, quint32 keep)
{
    for (int i = 0; i < count; ++i)
        out[i] = underBlack(in[i], keep);
}

} // namespace

void shadePicture(QImage& target, QPoint offset, const QImage& picture, const QRect& area, const QRect& hole, int alpha,
                  int holeAlpha)
{
    const quint32 keep = quint32(255 - std::clamp(alpha, 0, 255));
    const quint32 holeKeep = quint32(255 - std::clamp(holeAlpha, 0, 255));
    const QRect cut = hole.intersected(area);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(picture.constScanLine(y)) + area.left();
        auto* out = reinterpret_cast<quint32*>(target.scanLine(y + offset.y())) + area.left() + offset.x();
        if (cut.isEmpty() || y < cut.top() || y > cut.bottom()) {
            shadeRun(out, in, area.width(), keep);
            continue;
        }
        const int before = cut.left() - area.left();
        const int inside = cut.width();
        shadeRun(out, in, before, keep);
        shadeRun(out + before, in + before, inside, holeKeep);
        shadeRun(out + before + inside, in + before + inside, area.width() - before - inside, keep);
    }
}

} // namespace quorvel
