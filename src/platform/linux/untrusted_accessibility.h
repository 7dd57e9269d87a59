#pragma once

#include "platform/accessibility.h"

namespace quorvel {

// The accessibility of other applications on this desktop: not reachable from here yet,
// so the process reports itself as not trusted and every message fails. The features
// that need it then take their own permission paths.
class UntrustedAccessibility final : public Accessibility {
public:
    bool isProcessTrusted() const override { return false; }
    AXElement applicationElement(qint32) override { return {}; }
    std::optional<AXValue> attribute(const AXElement&, const QString&) override { return std::nullopt; }
    bool setAttribute(const AXElement&, const QString&, const AXValue&) override { return false; }
};

} // namespace quorvel
