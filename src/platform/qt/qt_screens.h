#pragma once

#include "platform/screens.h"

namespace quorvel {

// The screens Qt knows, turned into the bottom-left convention.
class QtScreens final : public Screens {
public:
    QList<ScreenInfo> screens() const override;
    QPointF mouseLocation() const override;
};

} // namespace quorvel
