#include "delivery/ax_readers.h"

namespace quorvel {

std::optional<QRectF> axFrame(Accessibility& accessibility, const AXElement& element)
{
    // Where the application gives both in one answer, one message instead of two.
    if (const auto frame = axTypedAttribute<QRectF>(accessibility, element, QStringLiteral("AXFrame")))
        return frame;
    const auto position = axTypedAttribute<QPointF>(accessibility, element, QStringLiteral("AXPosition"));
    if (!position)
        return std::nullopt;
    const auto size = axTypedAttribute<QSizeF>(accessibility, element, QStringLiteral("AXSize"));
    if (!size)
        return std::nullopt;
    return QRectF(*position, *size);
}

} // namespace quorvel
