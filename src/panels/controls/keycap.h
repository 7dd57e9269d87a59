#pragma once

#include "platform/color_scheme.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel {

// Every measure of a key cap is a multiple of its font size.
struct KeycapMetrics {
    qreal horizontalPadding;
    qreal verticalPadding;
    qreal radius;
    qreal lip; // the band of the lip that shows under the face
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
    qreal size = 12; // the font size in points
    std::optional<qreal> height = {}; // the least overall height

    QSizeF naturalSize() const;
    void draw(QPainter& painter, const QPointF& topLeft, std::optional<ColorScheme> appearance) const;
};

// Keys pressed together, each its own cap, side by side as on the keyboard: "Ctrl" "Shift" "2".
// The caps share their look and stand on one line, bottoms aligned.
struct KeycapRow {
    QStringList keys;
    bool lit = false;
    qreal size = 12;
    std::optional<qreal> height = {};

    qreal gap() const { return 0.3 * size; }
    QList<KeycapFace> faces() const;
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

// A chord drawn as a row of caps, read by assistive technology as its text ("Ctrl+Shift+2").
class KeyChord final : public QWidget {
    Q_OBJECT
public:
    explicit KeyChord(KeycapRow caps, QWidget* parent = nullptr);

    const KeycapRow& caps() const { return row; }
    void setLit(bool lit);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeycapRow row;
};

} // namespace quorvel
