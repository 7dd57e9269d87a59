#pragma once

#include "panels/paint.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>

#include <optional>
#include <variant>

namespace quorvel {

// The five looks of the application's buttons. The primary and secondary ones are keys:
// a face over a darker lip that the face covers while pressed.
struct ActionButton {
    bool large = false;
    qreal minWidth = 0;
    qreal minHeight = 0;
};
struct QuietButton {
    bool large = false;
    qreal minWidth = 0;
    qreal minHeight = 0;
};
struct TextOnlyButton { };
struct FlatButton {
    PaintColor fill;
    PaintColor hover;
};
struct WashButton {
    qreal radius = 0;
};
using ButtonStyle = std::variant<ActionButton, QuietButton, TextOnlyButton, FlatButton, WashButton>;

struct ButtonState {
    bool enabled = true;
    qreal hover = 0; // 0 away, 1 with the pointer over the button; between while it animates
    bool pressed = false;
    bool focused = false;
};

// Everything one look draws in one state, colours resolved for an appearance. Measures
// are in points; the face rectangle is the button less its lip.
struct ButtonLook {
    QFont font;
    QMarginsF padding; // around the label, inside the face
    qreal radius = 0; // of the face, the tile or the wash
    qreal lip = 0; // height of the band under the face; 0 for none
    qreal faceShift = 0; // how far face and label move down (negative: up)
    QColor face = Qt::transparent; // fill behind the label; transparent for none
    QColor overlay = Qt::transparent; // laid over face and label
    QColor border = Qt::transparent; // drawn inside the face's edge
    qreal borderWidth = 0;
    QColor lipColor = Qt::transparent;
    QColor label = Qt::transparent;
    qreal contentOpacity = 1; // face and label, inside the whole
    qreal opacity = 1; // the whole button
    bool focusRing = false; // a ring 3 points outside the face

    bool operator==(const ButtonLook&) const = default;
};

ButtonLook buttonLook(const ButtonStyle& style, const ButtonState& state, std::optional<ColorScheme> appearance);

// A button that moves its face up on hover keeps this much room above it.
qreal hoverHeadroom(const ButtonStyle& style);
// The least size of the face that the style asks for, before its label is known.
QSizeF minimumFaceSize(const ButtonStyle& style);

} // namespace quorvel
