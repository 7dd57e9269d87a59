#include "review/covering/covering_view.h"

#include "model/localized_text.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"
#include "review/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int coveringPanelWidth = 280;

} // namespace

CoveringView::CoveringView(CoveringProgressModel* given, Scheduler& scheduler, ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
    , model(given)
    , turning(new ProgressSpinner(scheduler, this))
    , title(plainLabel(localizedText(QStringLiteral("Covering private details")), serifFont(16), Paint::ink.in(scheme)))
    , line(plainLabel(QString(), systemFont(12), Paint::mutedInk.in(scheme)))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(coveringPanelWidth);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(turning, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(title);
    column->addWidget(line);
    row->addLayout(column, 1);

    connect(model, &CoveringProgressModel::changed, this, &CoveringView::modelChanged);
    modelChanged();
}

void CoveringView::modelChanged()
{
    if (model)
        line->setText(model->progressLine());
}

} // namespace quorvel
