#include "panels/controls/settings_group.h"

#include "model/localized_text.h"
#include "panels/paint.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace quorvel {

namespace {

const char* const metricsProperty = "quorvelSettingsGroupMetrics";
constexpr int contentRowPadding = 12;
constexpr int lineHeight = 1;

// Secondary text takes the muted ink of the window's palette, which follows its look.
QLabel* mutedLabel(const QString& englishText, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(localizedText(englishText), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(12, weight));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

void setSettingsGroupMetrics(QWidget* scope, const SettingsGroupMetrics& metrics)
{
    scope->setProperty(metricsProperty,
                       QVariant::fromValue(QList<qreal>{metrics.rowHeight, metrics.corner, metrics.rowInset}));
    if (auto* group = qobject_cast<SettingsGroup*>(scope))
        group->refreshMetrics();
    for (SettingsGroup* group : scope->findChildren<SettingsGroup*>())
        group->refreshMetrics();
}

SettingsGroupMetrics settingsGroupMetrics(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant stored = widget->property(metricsProperty);
        if (stored.isValid()) {
            const auto values = stored.value<QList<qreal>>();
            return {values.at(0), values.at(1), values.at(2)};
        }
    }
    return {};
}

RowsWithLines::RowsWithLines(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(lineHeight);
}

void RowsWithLines::addRow(QWidget* row)
{
    auto* frame = new QWidget(this);
    auto* padding = new QHBoxLayout(frame);
    // The row takes all the width it can; what a fixed-size control leaves goes after it,
    // so it stands at the leading edge instead of in the middle.
    padding->addWidget(row, 1, Qt::AlignVCenter);
    padding->addStretch(0);
    shape(frame);
    frames.append(frame);
    layout()->addWidget(frame);
    update();
}

void RowsWithLines::shape(QWidget* frame) const
{
    const int inset = qRound(current.rowInset);
    const int vertical = current.rowHeight > 0 ? 0 : contentRowPadding;
    frame->layout()->setContentsMargins(inset, vertical, inset, vertical);
    frame->setMinimumHeight(current.rowHeight > 0 ? qCeil(current.rowHeight) : 0);
}

void RowsWithLines::setMetrics(const SettingsGroupMetrics& metrics)
{
    if (metrics == current)
        return;
    current = metrics;
    for (QWidget* frame : frames)
        shape(frame);
    update();
}

QList<QRectF> RowsWithLines::lineRects() const
{
    // A hidden row takes no place, so it has no line either.
    QList<QWidget*> shown;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(shown),
                 [](const QWidget* frame) { return !frame->isHidden(); });
    QList<QRectF> lines;
    for (int index = 0; index + 1 < shown.size(); ++index)
        lines.append(QRectF(0, shown.at(index)->geometry().bottom() + 1, width(), lineHeight));
    return lines;
}

void RowsWithLines::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRounded(painter, rect(), current.corner, Paint::surface.in(this));
    for (const QRectF& line : lineRects())
        painter.fillRect(line, Paint::line.in(this));
    strokeInside(painter, rect(), current.corner, 1, Paint::line.in(this));
}

SettingsGroup::SettingsGroup(const std::optional<QString>& titleText, const std::optional<QString>& noteText,
                             QWidget* parent)
    : QWidget(parent)
    , rows(new RowsWithLines(this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    if (titleText) {
        title = mutedLabel(*titleText, QFont::Medium, this);
        stack->addWidget(title);
    }
    stack->addWidget(rows);
    if (noteText) {
        note = mutedLabel(*noteText, QFont::Normal, this);
        note->setWordWrap(true);
        stack->addWidget(note);
    }
    refreshMetrics();
}

void SettingsGroup::addRow(QWidget* row)
{
    rows->addRow(row);
}

void SettingsGroup::refreshMetrics()
{
    rows->setMetrics(settingsGroupMetrics(this));
}

bool SettingsGroup::event(QEvent* event)
{
    // A card put into another scope takes that scope's metrics.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Polish)
        refreshMetrics();
    return QWidget::event(event);
}

} // namespace quorvel
