#pragma once

#include <QLabel>

namespace quorvel {

// A label of one line that gives up width gracefully: what does not fit ends in "…".
class OneLineLabel final : public QLabel {
    Q_OBJECT
public:
    OneLineLabel(const QString& text, const QFont& font, const QColor& colour);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
