#pragma once

#include "platform/accessibility.h"

#include <QRectF>
#include <optional>

namespace quorvel {

// One attribute of an element when it holds a value of type T; nothing on any error or
// when it holds another kind of value.
template <typename T>
std::optional<T> axTypedAttribute(Accessibility& accessibility, const AXElement& element, const QString& name)
{
    const auto value = accessibility.attribute(element, name);
    if (!value)
        return std::nullopt;
    if (const auto* typed = std::get_if<T>(&*value))
        return *typed;
    return std::nullopt;
}

inline std::optional<AXElement> axElementAttribute(Accessibility& accessibility, const AXElement& element,
                                                   const QString& name)
{
    return axTypedAttribute<AXElement>(accessibility, element, name);
}

inline std::optional<QList<AXElement>> axElementsAttribute(Accessibility& accessibility, const AXElement& element,
                                                           const QString& name)
{
    return axTypedAttribute<QList<AXElement>>(accessibility, element, name);
}

inline std::optional<QString> axStringAttribute(Accessibility& accessibility, const AXElement& element,
                                                const QString& name)
{
    return axTypedAttribute<QString>(accessibility, element, name);
}

// The element's frame ("AXFrame", else its position and size), in accessibility
// coordinates (origin at the top left of the main display, y down); nothing unless it
// reads as such.
std::optional<QRectF> axFrame(Accessibility& accessibility, const AXElement& element);

} // namespace quorvel
