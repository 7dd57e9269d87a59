#include "panels/controls/keycap.h"

#include "panels/color_mix.h"
#include "panels/paint.h"
#include "panels/points.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel {

KeycapMetrics keycapMetrics(qreal size, std::optional<qreal> height)
{
    const qreal lip = 0.16 * size;
    return {0.7 * size, 0.38 * size, 0.5 * size, lip, height ? *height - lip : 0};
}

KeycapColors keycapColors(bool lit, std::optional<ColorScheme> appearance)
{
    if (lit)
        return {Paint::litInk.value(), Paint::lit.value(), Paint::lit.value(), Paint::litLip.value()};
    return {Paint::ink.in(appearance), Paint::raised.in(appearance), Paint::line.in(appearance),
            withAlpha(Paint::mutedInk.in(appearance), 0.55)};
}

namespace {

// Cap texts use the desktop's own face at medium weight, so a key reads as the desktop
// writes it everywhere else.
QFont capFont(qreal size)
{
    return systemFont(size, QFont::Medium);
}

} // namespace

QSizeF KeycapFace::naturalSize() const
{
    const KeycapMetrics metrics = keycapMetrics(size, height);
    const QFontMetricsF font(capFont(size));
    const qreal faceHeight = std::max(font.height() + 2 * metrics.verticalPadding, metrics.leastFaceHeight);
    return {font.horizontalAdvance(text) + 2 * metrics.horizontalPadding, faceHeight + metrics.lip};
}

void KeycapFace::draw(QPainter& painter, const QPointF& topLeft, std::optional<ColorScheme> appearance) const
{
    const KeycapMetrics metrics = keycapMetrics(size, height);
    const QSizeF whole = naturalSize();
    const QRectF face(topLeft, QSizeF(whole.width(), whole.height() - metrics.lip));

    const KeycapColors colors = keycapColors(lit, appearance);
    fillRounded(painter, face.translated(0, metrics.lip), metrics.radius, colors.lip);
    fillRounded(painter, face, metrics.radius, colors.face);
    strokeInside(painter, face, metrics.radius, 1, colors.border);

    painter.save();
    painter.setFont(capFont(size));
    painter.setPen(colors.text);
    painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

QList<KeycapFace> KeycapRow::faces() const
{
    QList<KeycapFace> faces;
    for (const QString& key : keys)
        faces.append({key, lit, size, height});
    return faces;
}

QSizeF KeycapRow::naturalSize() const
{
    qreal width = 0;
    qreal tallest = 0;
    for (const KeycapFace& face : faces()) {
        const QSizeF cap = face.naturalSize();
        width += cap.width();
        tallest = std::max(tallest, cap.height());
    }
    return {width + gap() * std::max<qsizetype>(keys.size() - 1, 0), tallest};
}

void KeycapRow::draw(QPainter& painter, const QPointF& topLeft, std::optional<ColorScheme> appearance) const
{
    const qreal bottom = topLeft.y() + naturalSize().height();
    qreal x = topLeft.x();
    for (const KeycapFace& face : faces()) {
        const QSizeF cap = face.naturalSize();
        face.draw(painter, QPointF(x, bottom - cap.height()), appearance);
        x += cap.width() + gap();
    }
}

Keycap::Keycap(KeycapFace face, QWidget* parent)
    : QWidget(parent)
    , cap(std::move(face))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(cap.text);
}

void Keycap::setLit(bool lit)
{
    cap.lit = lit;
    update();
}

QSize Keycap::sizeHint() const
{
    return wholePoints(cap.naturalSize());
}

void Keycap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    cap.draw(painter, QPointF(0, 0), appearanceOf(this));
}

KeyChord::KeyChord(KeycapRow caps, QWidget* parent)
    : QWidget(parent)
    , row(std::move(caps))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(row.keys.join(QLatin1Char('+')));
}

void KeyChord::setLit(bool lit)
{
    row.lit = lit;
    update();
}

QSize KeyChord::sizeHint() const
{
    return wholePoints(row.naturalSize());
}

void KeyChord::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    row.draw(painter, QPointF(0, 0), appearanceOf(this));
}

} // namespace quorvel
