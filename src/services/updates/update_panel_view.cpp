#include "services/updates/update_panel_view.h"

#include "model/localized_text.h"
#include "panels/controls/close_button.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/panel/panel_chrome.h"
#include "panels/typeface.h"
#include "review/result_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr int iconSize = 40;
constexpr PaintColor barFill = Paint::lit;
constexpr PaintColor barTrack = Paint::line;

ButtonStyle styleOf(UpdatePanelModel::Button button)
{
    switch (button) {
    case UpdatePanelModel::Button::whatsNew:
        return TextOnlyButton{};
    case UpdatePanelModel::Button::install:
        return ActionButton{};
    case UpdatePanelModel::Button::later:
    case UpdatePanelModel::Button::cancel:
        return QuietButton{};
    }
    return QuietButton{};
}

} // namespace

UpdateProgressBar::UpdateProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(localizedText(QStringLiteral("Progress")));
    setFraction(0);
}

void UpdateProgressBar::setFraction(double fraction)
{
    value = std::clamp(fraction, 0.0, 1.0);
    setAccessibleDescription(
        localizedFormat(QStringLiteral("%@ percent"), {QString::number(std::lround(value * 100))}));
    update();
}

qreal UpdateProgressBar::fillWidth() const
{
    return std::max<qreal>(height, value * width());
}

void UpdateProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height / 2.0;
    painter.setBrush(barTrack.in(this));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setBrush(barFill.value());
    painter.drawRoundedRect(QRectF(0, 0, fillWidth(), height), radius, radius);
}

UpdatePanelView::UpdatePanelView(UpdatePanelModel& model, Services services, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , services(std::move(services))
{
    const ColorScheme scheme = this->services.scheme;
    auto* content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    icon = new QLabel;
    icon->setFixedSize(iconSize, iconSize);
    icon->setPixmap(this->services.appIcon.pixmap(QSize(iconSize, iconSize), devicePixelRatioF()));
    headerRow->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    titleColumn = texts;
    subtitle = new QLabel;
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    subtitle->setFont(systemFont(12));
    QPalette palette = subtitle->palette();
    palette.setColor(QPalette::WindowText, Paint::mutedInk.in(scheme));
    subtitle->setPalette(palette);
    texts->addWidget(subtitle);
    headerRow->addLayout(texts, 1);
    close = new CloseButton(
        QStringLiteral("Not now. The update waits until you install it."), [this] { this->model.later(); },
        this->services.tips);
    headerRow->addWidget(close, 0, Qt::AlignVCenter);
    column->addWidget(header);

    bar = new UpdateProgressBar;
    column->addWidget(bar);

    notesRow = new QWidget;
    notesLayout = new QHBoxLayout(notesRow);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(notesRow);

    buttonRow = new QWidget;
    buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(8);
    for (const auto kind : {UpdatePanelModel::Button::whatsNew, UpdatePanelModel::Button::later,
                            UpdatePanelModel::Button::install, UpdatePanelModel::Button::cancel}) {
        auto* button = new StyledButton(styleOf(kind), QString(), buttonRow);
        connect(button, &QAbstractButton::clicked, this, [this, kind] {
            switch (kind) {
            case UpdatePanelModel::Button::whatsNew:
                if (this->model.notes() && this->services.openUrl)
                    this->services.openUrl(*this->model.notes());
                return;
            case UpdatePanelModel::Button::later:
                return this->model.later();
            case UpdatePanelModel::Button::install:
                return this->model.install();
            case UpdatePanelModel::Button::cancel:
                return this->model.cancel();
            }
        });
        buttons.append({kind, button});
    }
    column->addWidget(buttonRow);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PanelChrome(content));

    connect(&model, &UpdatePanelModel::changed, this, &UpdatePanelView::refresh);
    refresh();
}

void UpdatePanelView::refresh()
{
    const UpdatePanelModel::Content shown = model.content();
    const ColorScheme scheme = services.scheme;
    if (!title || title->text() != shown.title) {
        auto* fresh = new ResultTitle(shown.title, QString(), QImage(), Paint::ink.in(scheme));
        // The title keeps its text for life: a new one replaces it.
        if (title) {
            delete titleColumn->replaceWidget(title, fresh);
            delete title;
        } else {
            titleColumn->insertWidget(0, fresh);
        }
        title = fresh;
    }
    subtitle->setText(shown.subtitle);
    close->setVisible(shown.closeButton);
    bar->setVisible(shown.bar.has_value());
    bar->setFraction(shown.bar.value_or(0));

    // Rebuild the row in the stage's order: "What's new" leads, the rest sit at the end.
    // When the row would be wider than the panel, "What's new" takes a line of its own
    // above, so no button is ever squeezed.
    while (buttonLayout->count() > 0)
        delete buttonLayout->takeAt(0);
    while (notesLayout->count() > 0)
        delete notesLayout->takeAt(0);
    int rowWidth = 0;
    for (const auto& [kind, button] : buttons) {
        button->setText(UpdatePanelModel::buttonTitle(kind, model.stage().ready));
        button->setEnabled(model.buttonsEnabled());
        const bool shownHere = shown.buttons.contains(kind);
        button->setVisible(shownHere);
        if (shownHere)
            rowWidth += button->sizeHint().width() + buttonLayout->spacing();
    }
    const bool notesApart = rowWidth - buttonLayout->spacing() > contentWidth;
    bool spaced = false;
    for (const auto& [kind, button] : buttons) {
        if (!shown.buttons.contains(kind))
            continue;
        if (kind == UpdatePanelModel::Button::whatsNew && notesApart) {
            notesLayout->addWidget(button);
            notesLayout->addStretch(1);
            continue;
        }
        if (kind != UpdatePanelModel::Button::whatsNew && !spaced) {
            buttonLayout->addStretch(1);
            spaced = true;
        }
        buttonLayout->addWidget(button);
    }
    notesRow->setVisible(notesLayout->count() > 0);
    buttonRow->setVisible(!shown.buttons.isEmpty());
    updateGeometry();
}

QString UpdatePanelView::titleText() const
{
    return title ? title->text() : QString();
}

QString UpdatePanelView::subtitleText() const
{
    return subtitle->text();
}

UpdateProgressBar* UpdatePanelView::progressBar() const
{
    return bar->isVisibleTo(this) ? bar : nullptr;
}

StyledButton* UpdatePanelView::button(UpdatePanelModel::Button kind) const
{
    for (const auto& [each, button] : buttons) {
        if (each == kind)
            return button->isVisibleTo(this) ? button : nullptr;
    }
    return nullptr;
}

} // namespace quorvel
