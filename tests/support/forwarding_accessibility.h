#pragma once

#include "platform/accessibility.h"

namespace quorvel::test {

// Passes every message on to another accessibility interface; a test derives from it and
// changes only the answers its fault needs.
class ForwardingAccessibility : public Accessibility {
public:
    explicit ForwardingAccessibility(Accessibility& inner)
        : inner(inner)
    {
    }

    bool isProcessTrusted() const override { return inner.isProcessTrusted(); }
    AXElement applicationElement(qint32 processIdentifier) override
    {
        return inner.applicationElement(processIdentifier);
    }
    std::optional<AXValue> attribute(const AXElement& element, const QString& name) override
    {
        return inner.attribute(element, name);
    }
    bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) override
    {
        return inner.setAttribute(element, name, value);
    }
    std::optional<AXValue> parameterizedAttribute(const AXElement& element, const QString& name,
                                                  const AXValue& parameter) override
    {
        return inner.parameterizedAttribute(element, name, parameter);
    }
    bool performAction(const AXElement& element, const QString& action) override
    {
        return inner.performAction(element, action);
    }
    AXElement systemWideElement() override { return inner.systemWideElement(); }
    std::optional<AXElement> elementAtPosition(const AXElement& root, QPointF point) override
    {
        return inner.elementAtPosition(root, point);
    }
    bool isAttributeSettable(const AXElement& element, const QString& name) override
    {
        return inner.isAttributeSettable(element, name);
    }
    std::optional<qint32> processIdentifier(const AXElement& element) override
    {
        return inner.processIdentifier(element);
    }
    std::optional<QList<AXElement>> editableElements(const AXElement& root, int most) override
    {
        return inner.editableElements(root, most);
    }

protected:
    Accessibility& inner;
};

} // namespace quorvel::test
