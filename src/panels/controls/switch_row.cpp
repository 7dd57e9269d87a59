#include "panels/controls/switch_row.h"

#include "model/localized_text.h"
#include "panels/accessibility.h"
#include "panels/color_mix.h"
#include "panels/paint.h"
#include "panels/rounded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

constexpr QSize trackSize(36, 21);
constexpr qreal knobDiameter = 17;
constexpr qreal knobInset = 2;
constexpr int itemSpacing = 8;
constexpr int leastSpace = 12;

} // namespace

SwitchRow::SwitchRow(const QString& label, QWidget* parent)
    : SwitchRow(new QLabel(label), parent)
{
    setAccessibleName(label);
}

SwitchRow::SwitchRow(QWidget* label, QWidget* parent)
    : HoverButton(parent)
    , slide(this, 150ms)
    , switchItem(new QSpacerItem(trackSize.width(), trackSize.height(), QSizePolicy::Fixed, QSizePolicy::Fixed))
{
    offerTraits();
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row is read as one element: its name, its value and that it is a button.
    hideFromAccessibility(label);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(itemSpacing);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // A layout puts no spacing beside a spacer, so the space holds the spacing on both of
    // its sides itself; it grows but never shrinks below that, so a narrow row cannot run
    // the label into the switch.
    row->addItem(new QSpacerItem(leastSpace + 2 * itemSpacing, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    row->addItem(switchItem);

    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (isVisible())
            slide.moveTo(on ? 1 : 0);
        else
            slide.jumpTo(on ? 1 : 0);
    });
}

QRectF SwitchRow::switchRect() const
{
    const QRect slot = switchItem->geometry();
    return QRectF(slot.right() + 1 - trackSize.width(), slot.center().y() + 1 - trackSize.height() / 2.0,
                  trackSize.width(), trackSize.height());
}

QString SwitchRow::accessibleValue() const
{
    return localizedText(isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
}

void SwitchRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF track = switchRect();
    const qreal capsule = track.height() / 2;
    fillRounded(painter, track, capsule, mixed(Paint::line.in(this), Paint::signal.in(this), slide.value()));
    if (isHovered()) {
        fillRounded(painter, track, capsule, withAlpha(Paint::ink.in(this), 0.1));
    }

    const qreal travel = track.width() - track.height();
    const QRectF knob(track.x() + knobInset + travel * slide.value(), track.y() + knobInset, knobDiameter,
                      knobDiameter);
    // A soft shadow a little below the knob.
    fillRounded(painter, knob.translated(0, 0.5).adjusted(-1, -1, 1, 1), knobDiameter / 2 + 1, QColor(0, 0, 0, 18));
    fillRounded(painter, knob.translated(0, 0.5), knobDiameter / 2, QColor(0, 0, 0, 20));
    fillRounded(painter, knob, knobDiameter / 2, Qt::white);
}

} // namespace quorvel
