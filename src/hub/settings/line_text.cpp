#include "hub/settings/line_text.h"

#include "panels/paint.h"
#include "panels/typeface.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

LineText::LineText(const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent)
    , titleLabel(new QLabel(title))
    , detailLabel(new QLabel(detail))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (QLabel* label : {titleLabel, detailLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label);
    }
    titleLabel->setFont(systemFont(14));
    detailLabel->setFont(systemFont(12));
    detailLabel->setVisible(!detail.isEmpty());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyColours();
}

QString LineText::title() const
{
    return titleLabel->text();
}

QString LineText::detail() const
{
    return detailLabel->text();
}

void LineText::setTitle(const QString& title)
{
    titleLabel->setText(title);
}

void LineText::setDetail(const QString& detail)
{
    detailLabel->setText(detail);
    detailLabel->setVisible(!detail.isEmpty());
}

QSize LineText::sizeHint() const
{
    int natural = titleLabel->fontMetrics().horizontalAdvance(titleLabel->text());
    if (!detailLabel->text().isEmpty())
        natural = std::max(natural, detailLabel->fontMetrics().horizontalAdvance(detailLabel->text()));
    return {natural, heightForWidth(natural)};
}

void LineText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyColours();
}

void LineText::applyColours()
{
    const auto recolour = [this](QLabel* label, const PaintColor& colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour.in(this));
        label->setPalette(palette);
    };
    recolour(titleLabel, Paint::ink);
    recolour(detailLabel, Paint::mutedInk);
}

} // namespace quorvel
