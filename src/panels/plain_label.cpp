#include "panels/plain_label.h"

#include "panels/paint.h"

#include <QLabel>

namespace quorvel {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, LabelClicks clicks)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    if (clicks == LabelClicks::passThrough)
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* hairline(ColorScheme scheme)
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Paint::line.in(scheme));
    line->setPalette(palette);
    return line;
}

} // namespace quorvel
