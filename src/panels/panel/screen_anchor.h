#pragma once

#include <QRectF>

#include <optional>

class QWidget;

namespace quorvel {

class Screens;

// Where a control lies on screen, in points with y growing upwards: what a list opened for
// it is placed beside. None while the control is not shown in a window.
std::optional<QRectF> screenRectOf(const QWidget* control, const Screens& screens);

} // namespace quorvel
