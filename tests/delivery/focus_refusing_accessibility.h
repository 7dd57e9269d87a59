#pragma once

#include "platform/accessibility.h"

namespace quorvel::test {

// The real accessibility interface, except that every request to move the focus is refused
// and changes nothing, as some browsers answer it: whatever needs the focus must click.
class FocusRefusingAccessibility final : public Accessibility {
public:
    explicit FocusRefusingAccessibility(Accessibility& real)
        : real(real)
    {
    }

    bool isProcessTrusted() const override { return real.isProcessTrusted(); }
    AXElement applicationElement(qint32 processIdentifier) override
    {
        return real.applicationElement(processIdentifier);
    }
    std::optional<AXValue> attribute(const AXElement& element, const QString& name) override
    {
        return real.attribute(element, name);
    }
    bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) override
    {
        return name != QLatin1String("AXFocused") && real.setAttribute(element, name, value);
    }
    std::optional<AXValue> parameterizedAttribute(const AXElement& element, const QString& name,
                                                  const AXValue& parameter) override
    {
        return real.parameterizedAttribute(element, name, parameter);
    }
    bool performAction(const AXElement& element, const QString& action) override
    {
        return real.performAction(element, action);
    }
    AXElement systemWideElement() override { return real.systemWideElement(); }
    std::optional<AXElement> elementAtPosition(const AXElement& root, QPointF point) override
    {
        return real.elementAtPosition(root, point);
    }
    bool isAttributeSettable(const AXElement& element, const QString& name) override
    {
        return real.isAttributeSettable(element, name);
    }
    std::optional<qint32> processIdentifier(const AXElement& element) override
    {
        return real.processIdentifier(element);
    }
    std::optional<QList<AXElement>> editableElements(const AXElement& root, int most) override
    {
        return real.editableElements(root, most);
    }

private:
    Accessibility& real;
};

} // namespace quorvel::test
