#pragma once

#include "support/forwarding_accessibility.h"

namespace quorvel::test {

// The real accessibility interface, except that every request to move the focus is refused
// and changes nothing, as some browsers answer it: whatever needs the focus must click.
class FocusRefusingAccessibility final : public ForwardingAccessibility {
public:
    using ForwardingAccessibility::ForwardingAccessibility;

    bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) override
    {
        return name != QLatin1String("AXFocused") && inner.setAttribute(element, name, value);
    }
};

} // namespace quorvel::test
