#pragma once

#include "platform/color_scheme.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

// Every measure of a key cap is a multiple of its font size.
struct KeycapMetrics {
    qreal horizontalPadding;
    qreal verticalPadding;
    qreal radius;
    qreal lip;             // the band of the lip that shows under the face
    qreal leastFaceHeight; // 0 when no height was asked for

    bool operator==(const KeycapMetrics&) const = default;
};

KeycapMetrics keycapMetrics(qreal size, std::optional<qreal> height = std::nullopt);

// The colours of a cap, lit or not.
struct KeycapColors {
    QColor text;
    QColor face;
    QColor border;
    QColor lip;
};

KeycapColors keycapColors(bool lit, std::optional<ColorScheme> appearance);

// A drawn key cap: its text (shown as it is, never translated) on a face over a lip; lit,
// it takes the highlight colours.
struct KeycapFace {
    QString text;
    bool lit = false;
    qreal size = 12;                  // the font size in points
    std::optional<qreal> height = {}; // the least overall height

    QSizeF naturalSize() const;
    void draw(QPainter& painter, const QPointF& topLeft, std::optional<ColorScheme> appearance) const;
};

class Keycap final : public QWidget {
    Q_OBJECT
public:
    explicit Keycap(KeycapFace face, QWidget* parent = nullptr);

    const KeycapFace& face() const { return cap; }
    void setLit(bool lit);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeycapFace cap;
};

} // namespace quorvel
