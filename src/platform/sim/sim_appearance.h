#pragma once

#include "platform/appearance.h"

namespace quorvel::sim {

// A desktop that prefers light until a test switches it.
class SimAppearance final : public Appearance {
    Q_OBJECT
public:
    explicit SimAppearance(QObject* parent = nullptr)
        : Appearance(ColorScheme::light, parent)
    {
    }

    using Appearance::setSystemScheme;

    bool prefersReducedMotion() const override { return reducedMotion; }
    void setPrefersReducedMotion(bool reduced) { reducedMotion = reduced; }

private:
    bool reducedMotion = false;
};

} // namespace quorvel::sim
