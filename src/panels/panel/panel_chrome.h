#pragma once

#include <QWidget>

namespace quorvel {

// The card a panel's content sits in: 16 points of padding, a rounded surface and a
// 1-point line inside its edge.
class PanelChrome final : public QWidget {
    Q_OBJECT
public:
    explicit PanelChrome(QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
