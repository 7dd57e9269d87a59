#pragma once

#include "platform/accessibility.h"

#include <QRect>

#include <functional>
#include <optional>

namespace quorvel::test {

// Finds an application's windows and controls by the names a screen reader reads out.

// Every element under `root` with exactly this title, in walk order.
inline QList<AXElement> findAllNamed(Accessibility& accessibility, const AXElement& root, const QString& title)
{
    QList<AXElement> found;
    QList<AXElement> level{root};
    for (int depth = 0; depth < 24 && !level.isEmpty(); ++depth) {
        QList<AXElement> next;
        for (const AXElement& element : std::as_const(level)) {
            const auto name = accessibility.attribute(element, QStringLiteral("AXTitle"));
            if (name && std::get_if<QString>(&*name) && *std::get_if<QString>(&*name) == title)
                found.append(element);
            if (const auto children = accessibility.attribute(element, QStringLiteral("AXChildren")))
                if (const auto* list = std::get_if<QList<AXElement>>(&*children))
                    next.append(*list);
        }
        level = next;
    }
    return found;
}

// The element of `root`'s tree whose name and role pass `matches`, searched breadth first.
inline std::optional<AXElement>
findNamedLike(Accessibility& accessibility, const AXElement& root,
              const std::function<bool(const QString& name, const QString& role)>& matches)
{
    QList<AXElement> level{root};
    for (int depth = 0; depth < 24 && !level.isEmpty(); ++depth) {
        QList<AXElement> next;
        for (const AXElement& element : std::as_const(level)) {
            const auto name = accessibility.attribute(element, QStringLiteral("AXTitle"));
            if (name && std::get_if<QString>(&*name)) {
                const auto role = accessibility.attribute(element, QStringLiteral("AXRole"));
                const auto* roleName = role ? std::get_if<QString>(&*role) : nullptr;
                if (matches(*std::get_if<QString>(&*name), roleName ? *roleName : QString()))
                    return element;
            }
            if (const auto children = accessibility.attribute(element, QStringLiteral("AXChildren")))
                if (const auto* list = std::get_if<QList<AXElement>>(&*children))
                    next.append(*list);
        }
        level = next;
    }
    return std::nullopt;
}

// The element of `root`'s tree whose name is `title`, searched breadth first.
inline std::optional<AXElement> findNamed(Accessibility& accessibility, const AXElement& root, const QString& title)
{
    return findNamedLike(accessibility, root, [&](const QString& name, const QString&) { return name == title; });
}

// Where an element shows on screen.
inline std::optional<QRect> frameOf(Accessibility& accessibility, const AXElement& element)
{
    const auto position = accessibility.attribute(element, QStringLiteral("AXPosition"));
    const auto size = accessibility.attribute(element, QStringLiteral("AXSize"));
    const auto* topLeft = position ? std::get_if<QPointF>(&*position) : nullptr;
    const auto* extent = size ? std::get_if<QSizeF>(&*size) : nullptr;
    if (!topLeft || !extent)
        return std::nullopt;
    return QRectF(*topLeft, *extent).toRect();
}

// The element's frame once it is laid out on the screen: a browser answers (-1, -1) for a
// page's controls until its window has been placed.
inline std::optional<QRect> placedFrameOf(Accessibility& accessibility, const AXElement& element)
{
    const auto frame = frameOf(accessibility, element);
    if (!frame || frame->isEmpty() || frame->left() < 0 || frame->top() < 0)
        return std::nullopt;
    return frame;
}

} // namespace quorvel::test
