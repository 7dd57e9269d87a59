#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

namespace quorvel::TextLayout {

// One recognised piece of text. The box is normalised to the picture (0 to 1) with the
// origin at the bottom left, y up.
struct Piece {
    QString text;
    QRectF box;
    float confidence = 0;
};

// A row while rows are formed: its band is that of its first piece and never changes.
struct Row {
    double top = 0;
    double bottom = 0;
    QList<Piece> pieces;
};

// Recognised pieces (in recognition order) laid out as plain text: unsure scraps dropped,
// the cells of a row joined by tabs, rows by line feeds, and side-by-side blocks whose
// lines do not line up given one after the other with a blank line between.
QString text(const QList<Piece>& pieces);

QString layout(const QList<Piece>& pieces);
// The two groups either side of the widest clear vertical gap, when the pieces form two
// blocks that do not share rows; none otherwise.
std::optional<std::pair<QList<Piece>, QList<Piece>>> splitColumns(const QList<Piece>& pieces);
// The share of `a`'s pieces that sit on a row with some piece of `b`.
double rowShare(const QList<Piece>& a, const QList<Piece>& b);
// The pieces gathered into rows, top row first, each row's pieces left to right.
QList<Row> lines(const QList<Piece>& pieces);
// How many of the text's Unicode scalars are letters.
int letters(const QString& text);

} // namespace quorvel::TextLayout
