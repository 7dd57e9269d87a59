#include "panels/controls/settings_page.h"

#include "model/localized_text.h"
#include "panels/controls/quiet_scroll_bar.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace {

constexpr int pagePadding = 32;
constexpr int columnSpacing = 24;
constexpr qreal pageTitleSize = 30;

} // namespace

SettingsPage::SettingsPage(const QString& titleText, qreal maxWidth, QWidget* parent)
    : QWidget(parent)
    , scroller(new QScrollArea(this))
    , columnWidget(new QWidget)
    , columnLayout(new QVBoxLayout(columnWidget))
    , title(new QLabel(localizedText(titleText)))
{
    title->setTextFormat(Qt::PlainText);
    title->setFont(serifFont(pageTitleSize));
    title->setWordWrap(true);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(columnSpacing);
    columnLayout->addWidget(title);
    columnLayout->addStretch();
    columnWidget->setMaximumWidth(int(std::floor(maxWidth)));
    columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // Both sides share what the column leaves, so the column stands in the middle.
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    centring->setSpacing(0);
    centring->addStretch(1);
    centring->addWidget(columnWidget, 1000);
    centring->addStretch(1);

    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setWidget(page);
    page->setAutoFillBackground(false); // the scroll area turns it on; the page shows its window's backdrop

    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroller);
}

void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    useQuietScrollBar(*scroller);
}

void SettingsPage::addContent(QWidget* content)
{
    // Before the stretch that keeps the column at the top.
    columnLayout->insertWidget(columnLayout->count() - 1, content);
}

} // namespace quorvel
