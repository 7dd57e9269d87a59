#pragma once

#include "panels/controls/hover_button.h"

#include <functional>

namespace quorvel {

class TipCenter;

// The small round close button of panels. Its tooltip is the caller's own text; assistive
// technologies always call it "Close".
class CloseButton final : public HoverButton {
    Q_OBJECT
public:
    CloseButton(const QString& tipText, std::function<void()> action, TipCenter& tips, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
