#include "panels/controls/key_hints.h"

#include "model/localized_text.h"
#include "model/shortcut.h"
#include "panels/accessibility.h"
#include "panels/color_mix.h"
#include "panels/points.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace quorvel {

namespace {

constexpr qreal hintCapSize = 9;
constexpr quint32 escapeKeyCode = 53;
constexpr qreal capToText = 4;

QFont hintFont()
{
    return systemFont(11);
}

} // namespace

KeyHint::KeyHint(const QStringList& keys, const QString& englishText, QWidget* parent)
    : QWidget(parent)
    , cap{keys, false, hintCapSize}
    , text(localizedText(englishText))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void KeyHint::setTextColor(const PaintColor& color)
{
    textColor = color;
    update();
}

QSize KeyHint::sizeHint() const
{
    const QSizeF capSize = cap.naturalSize();
    const QFontMetricsF metrics(font());
    return wholePoints(
        {capSize.width() + capToText + metrics.horizontalAdvance(text), std::max(capSize.height(), metrics.height())});
}

void KeyHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF capSize = cap.naturalSize();
    cap.draw(painter, QPointF(0, (height() - capSize.height()) / 2), appearanceOf(this));
    painter.setFont(font());
    painter.setPen(textColor.in(this));
    const QRectF textArea(capSize.width() + capToText, 0, width() - capSize.width() - capToText, height());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

KeyHints::KeyHints(const QList<QPair<QStringList, QString>>& hints, QWidget* parent)
    : QWidget(parent)
{
    setFont(hintFont());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (const auto& [keys, englishText] : hints) {
        auto* hint = new KeyHint(keys, englishText, this);
        hint->setTextColor(Paint::mutedInk);
        row->addWidget(hint, 0, Qt::AlignVCenter);
    }
}

CancelKey::CancelKey(const QString& englishText, std::function<void()> action, QWidget* parent)
    : HoverButton(parent)
    , hint(new KeyHint({*Shortcut::specialKeyName(escapeKeyCode)}, englishText, this))
{
    setFont(hintFont());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(localizedText(englishText));
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(hint); // the button says it all
    hint->setTextColor(Paint::mutedInk);
    auto* padding = new QHBoxLayout(this);
    padding->setContentsMargins(6, 3, 6, 3);
    padding->addWidget(hint);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void CancelKey::hoverChanged()
{
    hint->setTextColor(isHovered() ? Paint::ink : Paint::mutedInk);
}

void CancelKey::paintEvent(QPaintEvent*)
{
    if (!isHovered())
        return;
    QPainter painter(this);
    fillRounded(painter, rect(), 6, withAlpha(Paint::line.in(this), 0.6));
}

} // namespace quorvel
