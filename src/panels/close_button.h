#pragma once

#include <QAbstractButton>

#include <functional>

namespace quorvel {

class TipCenter;

// The small round close button of panels. Its tooltip is the caller's own text; assistive
// technologies always call it "Close".
class CloseButton final : public QAbstractButton {
    Q_OBJECT
public:
    CloseButton(const QString& tipText, std::function<void()> action, TipCenter& tips,
                QWidget* parent = nullptr);

    bool isHovered() const { return hovering; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovering = false;
};

} // namespace quorvel
