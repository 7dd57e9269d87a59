#pragma once

#include <QString>

class QWidget;

namespace quorvel {

// Leaves a purely decorative widget (an icon, a waveform) out of what assistive
// technologies read.
void hideFromAccessibility(QWidget* widget);

// Presents a widget and everything in it as one element named `name`, as a headline made
// of many word widgets is read as one sentence. Call before the widget is shown.
void presentAsOneAccessibilityElement(QWidget* widget, const QString& name);

} // namespace quorvel
