#pragma once

#include "platform/color_scheme.h"

class QColor;
class QFont;
class QLabel;
class QString;
class QWidget;

namespace quorvel {

enum class LabelClicks { stay, passThrough };

// A label that shows `text` as plain text (never as markup, whatever it holds) in one font
// and colour; with `passThrough`, clicks go to what lies beneath it.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour,
                   LabelClicks clicks = LabelClicks::stay);

// A one-pixel rule in the line colour of `scheme`.
QWidget* hairline(ColorScheme scheme);

} // namespace quorvel
