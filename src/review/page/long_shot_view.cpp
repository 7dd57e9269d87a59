#include "review/page/long_shot_view.h"

#include "model/localized_text.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/typeface.h"
#include "review/status_symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int panelWidth = 320;

// The arrow to a line that replaces the spinner once the page is cut.
class CutSymbol final : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawStatusSymbol(painter, u"arrow.down.to.line", QRectF(rect()), 16, Paint::mutedInk.in(this));
    }
};

QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

void paintLabel(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

LongShotView::LongShotView(LongShotModel* given, std::function<void()> stopAction, Scheduler& scheduler,
                           ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , model(given)
    , onStop(std::move(stopAction))
    , turning(new ProgressSpinner(scheduler, this))
    , arrow(new CutSymbol(this))
    , line(textLabel(QString(), systemFont(12), this))
    , keys(new KeyHints({{{QStringLiteral("esc")}, QStringLiteral("stop here")}}, this))
    , stop(new StyledButton(QuietButton{}, localizedText(QStringLiteral("Stop")), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(panelWidth);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(turning, 0, Qt::AlignVCenter);
    row->addWidget(arrow, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* title = textLabel(localizedText(QStringLiteral("Taking the whole page")), serifFont(16), this);
    paintLabel(title, Paint::ink.in(scheme));
    column->addWidget(title);
    auto* stageRow = new QHBoxLayout;
    stageRow->setSpacing(10);
    paintLabel(line, Paint::mutedInk.in(scheme));
    stageRow->addWidget(line, 0, Qt::AlignVCenter);
    stageRow->addWidget(keys, 0, Qt::AlignVCenter);
    stageRow->addStretch(1);
    column->addLayout(stageRow);
    row->addLayout(column, 1);
    row->addSpacing(8);
    row->addWidget(stop, 0, Qt::AlignVCenter);

    connect(stop, &QAbstractButton::clicked, this, [this] {
        if (onStop)
            onStop();
    });
    connect(model, &LongShotModel::changed, this, &LongShotView::modelChanged);
    modelChanged();
}

void LongShotView::modelChanged()
{
    if (!model)
        return;
    line->setText(model->stageLine());
    const bool running = model->canStop();
    turning->setVisible(running);
    arrow->setVisible(!running);
    keys->setVisible(running);
    stop->setVisible(running);
    updateGeometry();
}

} // namespace quorvel
