#include "onboarding/setup_controls.h"

#include "onboarding/setup_style.h"
#include "panels/color_mix.h"
#include "panels/rounded.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal rowSpacing = 12; // between the lead, the texts and the mark
constexpr qreal leastGap = 8; // between the texts and the mark
constexpr qreal lineGap = 2; // between the title and the detail
constexpr qreal markEdge = 1.5;

// The height of `text` wrapped at `width`.
qreal wrappedHeight(const QString& text, const QFont& font, qreal width)
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

// The mark inside a square: it fades in while growing from four tenths of its size.
void paintInner(QPainter& painter, const QRectF& square, qreal on, const std::function<void(const QRectF&)>& draw)
{
    if (on <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * on);
    const qreal scale = 0.4 + 0.6 * on;
    QRectF inner(0, 0, square.width() * scale, square.height() * scale);
    inner.moveCenter(square.center());
    draw(inner);
    painter.restore();
}

} // namespace

void SetupCard::paint(QPainter& painter, const QRectF& rect) const
{
    fillRounded(painter, rect, radius, fill);
    strokeInside(painter, rect, radius, edgeWidth, edge);
}

SetupCardFrame::SetupCardFrame(SetupCard card, QWidget* parent)
    : QWidget(parent)
    , card(card)
{
    setMinimumHeight(int(card.minimumHeight()));
}

void SetupCardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    card.paint(painter, rect());
}

void paintRadioDot(QPainter& painter, const QRectF& square, qreal on)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(setupColor::cream());
    painter.drawEllipse(square);
    const qreal half = markEdge / 2;
    painter.setPen(QPen(mixed(setupColor::ink(0.3), setupColor::ink(), on), markEdge));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square.adjusted(half, half, -half, -half));
    paintInner(painter, square, on, [&](const QRectF& inner) {
        QRectF dot(0, 0, inner.width() / 2, inner.height() / 2);
        dot.moveCenter(inner.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(setupColor::ink());
        painter.drawEllipse(dot);
    });
    painter.restore();
}

void paintCheckBox(QPainter& painter, const QRectF& square, qreal on)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = square.width() * 0.26;
    fillRounded(painter, square, radius, mixed(setupColor::cream(), setupColor::ink(), on));
    strokeInside(painter, square, radius, markEdge, mixed(setupColor::ink(0.3), setupColor::ink(), on));
    paintInner(painter, square, on, [&](const QRectF& inner) {
        drawSymbol(painter, u"checkmark", inner, square.width() / 2, QFont::Bold, setupColor::cream());
    });
    painter.restore();
}

LeadPainter symbolLead(const QString& name, qreal pointSize)
{
    return [name, pointSize](QPainter& painter, const QRectF& box) {
        drawSymbol(painter, name, box, pointSize, QFont::Normal, setupColor::ink());
    };
}

OptionRow::OptionRow(Fields fields, bool reduceMotion, QWidget* parent)
    : HoverButton(parent)
    , fields(std::move(fields))
    , reduceMotion(reduceMotion)
    , onProgress(this, onChange)
{
    setText(this->fields.title);
    setCheckable(true);
    setChecked(this->fields.on);
    onProgress.jumpTo(this->fields.on ? 1 : 0);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The click only asks for the change; the choice comes back through setOn.
    connect(this, &QAbstractButton::clicked, this, [this] { setChecked(this->fields.on); });
}

void OptionRow::setOn(bool on)
{
    fields.on = on;
    setChecked(on);
    if (reduceMotion)
        onProgress.jumpTo(on ? 1 : 0);
    else
        onProgress.moveTo(on ? 1 : 0);
    update();
}

QFont OptionRow::titleFont() const
{
    return systemFont(14, QFont::DemiBold);
}

QFont OptionRow::detailFont() const
{
    return systemFont(12);
}

QFont OptionRow::badgeFont() const
{
    return systemFont(11, QFont::DemiBold);
}

qreal OptionRow::textWidth(qreal width) const
{
    return std::max<qreal>(40, width - 2 * SetupCard::sidePadding - leadSize - rowSpacing - leastGap - markSize);
}

QSize OptionRow::sizeHint() const
{
    return {412, heightForWidth(412)};
}

QSize OptionRow::minimumSizeHint() const
{
    return {200, heightForWidth(200)};
}

int OptionRow::heightForWidth(int width) const
{
    const qreal texts = textWidth(width);
    qreal height = QFontMetricsF(titleFont()).height();
    if (fields.detail)
        height += lineGap + wrappedHeight(*fields.detail, detailFont(), texts);
    height = std::max(height, leadSize);
    const qreal least = SetupCard{fields.detail.has_value(), {}, {}, 1}.minimumHeight();
    return qCeil(std::max(least, height + 2 * SetupCard::topPadding));
}

void OptionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal on = onProgress.value();
    const QRectF card = rect();

    SetupCard{fields.detail.has_value(), mixed(setupColor::cream(0.55), setupColor::cream(), on),
              mixed(setupColor::ink(0.16), setupColor::ink(), on), 1 + 0.5 * on}
        .paint(painter, card);
    // The wash under the pointer and while pressed.
    if (isDown() || isHovered())
        fillRounded(painter, card, SetupCard::radius, setupColor::ink(isDown() ? 0.12 : 0.06));

    const QRectF content =
        card.adjusted(SetupCard::sidePadding, SetupCard::topPadding, -SetupCard::sidePadding, -SetupCard::topPadding);
    const QRectF leadBox(content.left(), content.center().y() - leadSize / 2, leadSize, leadSize);
    if (fields.lead) {
        painter.save();
        painter.setOpacity(0.7 + 0.3 * on);
        fields.lead(painter, leadBox);
        painter.restore();
    }

    const QRectF markBox(content.right() - markSize, content.center().y() - markSize / 2, markSize, markSize);
    if (fields.radio)
        paintRadioDot(painter, markBox, on);
    else
        paintCheckBox(painter, markBox, on);

    // The title and detail, centred as one block.
    const qreal left = leadBox.right() + rowSpacing;
    const qreal width = textWidth(card.width());
    const QFontMetricsF titleMetrics(titleFont());
    const qreal detailHeight = fields.detail ? lineGap + wrappedHeight(*fields.detail, detailFont(), width) : 0;
    qreal top = content.center().y() - (titleMetrics.height() + detailHeight) / 2;

    painter.setFont(titleFont());
    painter.setPen(setupColor::ink(0.75 + 0.25 * on));
    const QString title = titleMetrics.elidedText(fields.title, Qt::ElideRight, width);
    const QRectF titleRect(left, top, titleMetrics.horizontalAdvance(title), titleMetrics.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    if (fields.badge) {
        const QFontMetricsF badgeMetrics(badgeFont());
        const QRectF badge(titleRect.right() + 8, titleRect.center().y() - (badgeMetrics.height() + 4) / 2,
                           badgeMetrics.horizontalAdvance(*fields.badge) + 14, badgeMetrics.height() + 4);
        fillRounded(painter, badge, badge.height() / 2, setupColor::ruby(0.12));
        painter.setFont(badgeFont());
        painter.setPen(setupColor::ruby());
        painter.drawText(badge, Qt::AlignCenter, *fields.badge);
    }
    if (fields.detail) {
        top += titleMetrics.height() + lineGap;
        painter.setFont(detailFont());
        painter.setPen(setupColor::ink(0.6 + 0.1 * on));
        painter.drawText(QRectF(left, top, width, detailHeight), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                         *fields.detail);
    }
}

QLabel* setupLabel(const QString& shown, const QFont& font, const QColor& color, bool wraps)
{
    auto* label = new QLabel(shown);
    label->setFont(font);
    label->setWordWrap(wraps);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
    return label;
}

} // namespace quorvel
