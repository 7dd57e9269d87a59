#include "onboarding/permission_card_row.h"

#include "model/localized_text.h"
#include "onboarding/permissions_step.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_reveal.h"
#include "onboarding/setup_style.h"
#include "panels/controls/styled_button.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int controlWidth = 84;

class RowCheck final : public QWidget {
public:
    explicit RowCheck(const PermissionCardRow& row)
        : row(row)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCheckBox(painter, QRectF(rect()), std::clamp<qreal>(row.shownGranted(), 0, 1));
    }

private:
    const PermissionCardRow& row;
};

} // namespace

PermissionCardRow::PermissionCardRow(PermissionCard card, bool granted, bool current, std::function<void()> allow,
                                     QWidget* parent)
    : QWidget(parent)
    , shownCard(card)
    , granted(granted)
    , current(current)
    , allow(std::move(allow))
{
    grantedness.settle(granted ? 1 : 0);
    emphasis.settle(current ? 1 : 0);
    setMinimumHeight(int(SetupCard{true, {}, {}, 1}.minimumHeight()));
    // The row is read as one element named by its card.
    setAccessibleName(cardTitle(card));

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(int(SetupCard::sidePadding), int(SetupCard::topPadding), int(SetupCard::sidePadding),
                             int(SetupCard::topPadding));
    line->setSpacing(12);
    check = new RowCheck(*this);
    line->addWidget(check, 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(setupLabel(cardTitle(card), systemFont(15, QFont::DemiBold), setupColor::ink()));
    words->addWidget(setupLabel(cardDetail(card), systemFont(12), setupColor::ink(0.65), true));
    // What to switch on or install, while it is missing.
    remedy = new Reveal(setupLabel(cardRemedy(card), systemFont(12), setupColor::ink(0.65), true), true, !granted);
    words->addWidget(remedy);
    line->addLayout(words, 1);
    line->addSpacing(8);

    auto* control = new QWidget;
    control->setMinimumWidth(controlWidth);
    auto* stack = new QStackedLayout(control);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* allowedText =
        setupLabel(localizedText(QStringLiteral("Allowed")), systemFont(13, QFont::DemiBold), setupColor::ink(0.6));
    allowedText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    allowed = new Reveal(allowedText, false, granted);
    allowSlot = new Reveal(makeAllow(), false, !granted);
    stack->addWidget(allowed);
    stack->addWidget(allowSlot);
    line->addWidget(control, 0, Qt::AlignVCenter);
}

void PermissionCardRow::setRemedy(const QString& text)
{
    static_cast<QLabel*>(remedy->content())->setText(text);
}

QString PermissionCardRow::remedyText() const
{
    return static_cast<const QLabel*>(remedy->content())->text();
}

QWidget* PermissionCardRow::makeAllow()
{
    const ButtonStyle style = current ? ButtonStyle(ActionButton{false, controlWidth, 32})
                                      : ButtonStyle(QuietButton{false, controlWidth, 32});
    auto* button = new StyledButton(style, localizedText(QStringLiteral("Allow")));
    connect(button, &QAbstractButton::clicked, this, [this] { allow(); });
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
    return holder;
}

void PermissionCardRow::aim(bool nowGranted, bool nowCurrent, qreal at)
{
    grantedness.aim(nowGranted ? 1 : 0, at);
    emphasis.aim(nowCurrent ? 1 : 0, at);
    const bool restyle = nowCurrent != current;
    granted = nowGranted;
    current = nowCurrent;
    // The primary Allow goes to the first card missing; the button takes its new style at once.
    if (restyle)
        allowSlot->setContent(makeAllow());
    remedy->aim(!granted, at);
    allowed->aim(granted, at);
    allowSlot->aim(!granted, at);
    showAt(at);
}

void PermissionCardRow::showAt(qreal at)
{
    progress = at;
    remedy->showAt(at);
    allowed->showAt(at);
    allowSlot->showAt(at);
    check->update();
    update();
}

QAbstractButton* PermissionCardRow::allowButton() const
{
    return granted ? nullptr : allowSlot->content()->findChild<QAbstractButton*>();
}

qreal PermissionCardRow::shownGranted() const
{
    return grantedness.at(progress);
}

qreal PermissionCardRow::shownCurrent() const
{
    return emphasis.at(progress);
}

qreal PermissionCardRow::allowOpacity() const
{
    return allowSlot->isHidden() ? 0 : allowSlot->shown();
}

qreal PermissionCardRow::allowedOpacity() const
{
    return allowed->isHidden() ? 0 : allowed->shown();
}

void PermissionCardRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stand = std::clamp<qreal>(shownCurrent(), 0, 1);
    SetupCard{true, setupColor::cream(), setupColor::ink(0.14 + 0.86 * stand), 1 + 0.5 * stand}.paint(painter, rect());
}

} // namespace quorvel
