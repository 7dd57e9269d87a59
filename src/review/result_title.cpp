#include "review/result_title.h"

#include "panels/typeface.h"
#include "review/result_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quorvel {

ResultTitle::ResultTitle(const QString& text, const QString& appName, const QImage& appIcon, QColor ink,
                         QWidget* parent)
    : QWidget(parent)
    , title(text)
    , rest(text)
    , ink(ink)
{
    if (!appIcon.isNull()) {
        if (const auto parts = splitAroundName(text, appName)) {
            before = parts->before;
            rest = QLatin1Char(' ') + parts->name + parts->after;
            icon = appIcon;
        }
    }
    setAccessibleName(text);
    // As tall as its lines at the width it gets: a title that wraps pushes what follows down.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal ResultTitle::naturalWidth(qreal size) const
{
    const QFontMetricsF metrics(serifFont(size));
    return metrics.horizontalAdvance(before) + (icon.isNull() ? 0 : iconSize * size / fontSize) +
        metrics.horizontalAdvance(rest);
}

qreal ResultTitle::sizeAt(qreal width) const
{
    const qreal natural = naturalWidth(fontSize);
    if (natural <= width || natural <= 0)
        return fontSize;
    return std::max(fontSize * smallestScale, fontSize * width / natural);
}

qreal ResultTitle::drawnSize() const
{
    return sizeAt(width());
}

QList<QList<ResultTitle::Piece>> ResultTitle::linesAt(qreal size, qreal width) const
{
    const QFontMetricsF metrics(serifFont(size));
    QList<Piece> pieces;
    for (const QString& word : before.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        pieces.append({word, metrics.horizontalAdvance(word)});
    if (!icon.isNull())
        pieces.append({QString(), iconSize * size / fontSize});
    for (const QString& word : rest.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        pieces.append({word, metrics.horizontalAdvance(word)});

    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    QList<QList<Piece>> lines{QList<Piece>()};
    qreal used = 0;
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        // The icon and the name's first word break together.
        const bool glued = pieces[index].word.isEmpty() && index + 1 < pieces.size();
        const qreal unit = glued ? pieces[index].width + space + pieces[index + 1].width : pieces[index].width;
        // Words measured one by one come out a hair wider than the line they make.
        if (!lines.last().isEmpty() && used + space + unit > width + 0.5) {
            lines.append(QList<Piece>());
            used = 0;
        }
        used += (lines.last().isEmpty() ? 0 : space) + unit;
        lines.last().append(pieces[index]);
        if (glued)
            lines.last().append(pieces[++index]);
    }
    return lines;
}

qreal ResultTitle::lineHeight() const
{
    return std::max(QFontMetricsF(serifFont(fontSize)).height(), iconSize);
}

QStringList ResultTitle::drawnLines() const
{
    QStringList shown;
    for (const QList<Piece>& line : linesAt(drawnSize(), width())) {
        QStringList words;
        for (const Piece& piece : line)
            words.append(piece.word.isEmpty() ? QStringLiteral(" ") : piece.word);
        shown.append(words.join(QLatin1Char(' ')));
    }
    return shown;
}

QSize ResultTitle::sizeHint() const
{
    return {int(std::ceil(naturalWidth(fontSize))), int(std::ceil(lineHeight()))};
}

QSize ResultTitle::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

int ResultTitle::heightForWidth(int width) const
{
    return int(std::ceil(lineHeight() * linesAt(sizeAt(width), width).size()));
}

void ResultTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal size = drawnSize();
    const QFont font = serifFont(size);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(ink);
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal limit = width();
    qreal top = 0;
    for (const QList<Piece>& line : linesAt(size, limit)) {
        const qreal baseline = top + (lineHeight() - metrics.height()) / 2 + metrics.ascent();
        qreal x = 0;
        for (const Piece& piece : line) {
            if (piece.word.isEmpty())
                painter.drawImage(QRectF(x, baseline + iconDrop - piece.width, piece.width, piece.width), icon);
            else if (x < limit)
                // Only a single word wider than the whole line is cut.
                painter.drawText(QPointF(x, baseline), metrics.elidedText(piece.word, Qt::ElideRight, limit - x));
            x += piece.width + space;
        }
        top += lineHeight();
    }
}

} // namespace quorvel
