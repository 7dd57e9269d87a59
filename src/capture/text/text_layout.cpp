#include "capture/text/text_layout.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace quorvel::TextLayout {

namespace {

constexpr double minimumColumnGap = 0.04;
constexpr double minimumSharedRows = 0.4;

double left(const Piece& piece)
{
    return piece.box.left();
}
double right(const Piece& piece)
{
    return piece.box.right();
}
// With y up, a box's top is its largest y.
double top(const Piece& piece)
{
    return piece.box.bottom();
}
double bottom(const Piece& piece)
{
    return piece.box.top();
}

double verticalOverlap(double topA, double bottomA, double topB, double bottomB)
{
    return std::min(topA, topB) - std::max(bottomA, bottomB);
}

// Two vertical extents share a row when they overlap by at least half the smaller height.
bool shareRow(double topA, double bottomA, double topB, double bottomB)
{
    const double overlap = verticalOverlap(topA, bottomA, topB, bottomB);
    return overlap >= 0 && overlap >= std::min(topA - bottomA, topB - bottomB) / 2;
}

} // namespace

QString text(const QList<Piece>& pieces)
{
    QList<Piece> kept;
    for (const Piece& piece : pieces) {
        if (piece.confidence > 0.5f || letters(piece.text) > 2)
            kept.append(piece);
    }
    return layout(kept);
}

QString layout(const QList<Piece>& pieces)
{
    if (const auto columns = splitColumns(pieces))
        return layout(columns->first) + QStringLiteral("\n\n") + layout(columns->second);
    QStringList rows;
    for (const Row& row : lines(pieces)) {
        QStringList cells;
        for (const Piece& piece : row.pieces)
            cells.append(piece.text);
        rows.append(cells.join(QLatin1Char('\t')));
    }
    return rows.join(QLatin1Char('\n'));
}

std::optional<std::pair<QList<Piece>, QList<Piece>>> splitColumns(const QList<Piece>& pieces)
{
    if (pieces.size() <= 2)
        return std::nullopt;
    QList<Piece> sorted = pieces;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Piece& a, const Piece& b) { return left(a) < left(b); });

    constexpr double noEdge = -std::numeric_limits<double>::infinity();
    double rightEdge = noEdge;
    std::optional<double> widestGap;
    double splitAt = 0;
    for (const Piece& piece : sorted) {
        if (rightEdge != noEdge) {
            const double gap = left(piece) - rightEdge;
            if (gap > minimumColumnGap && (!widestGap || gap > *widestGap)) {
                widestGap = gap;
                splitAt = rightEdge;
            }
        }
        rightEdge = std::max(rightEdge, right(piece));
    }
    if (!widestGap)
        return std::nullopt;

    QList<Piece> leftGroup;
    QList<Piece> rightGroup;
    for (const Piece& piece : pieces)
        (right(piece) <= splitAt ? leftGroup : rightGroup).append(piece);
    if (leftGroup.size() < 2 || rightGroup.size() < 2)
        return std::nullopt;
    if (std::min(rowShare(leftGroup, rightGroup), rowShare(rightGroup, leftGroup)) >= minimumSharedRows)
        return std::nullopt;
    return std::pair{leftGroup, rightGroup};
}

double rowShare(const QList<Piece>& a, const QList<Piece>& b)
{
    if (a.isEmpty())
        return 0;
    const auto sharesWithB = [&b](const Piece& piece) {
        return std::any_of(b.begin(), b.end(), [&piece](const Piece& other) {
            return shareRow(top(piece), bottom(piece), top(other), bottom(other));
        });
    };
    return double(std::count_if(a.begin(), a.end(), sharesWithB)) / double(a.size());
}

QList<Row> lines(const QList<Piece>& pieces)
{
    QList<Piece> sorted = pieces;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Piece& a, const Piece& b) { return top(a) > top(b); });

    QList<Row> rows;
    for (const Piece& piece : sorted) {
        const auto joined = std::find_if(rows.begin(), rows.end(), [&piece](const Row& row) {
            return shareRow(row.top, row.bottom, top(piece), bottom(piece));
        });
        if (joined != rows.end())
            joined->pieces.append(piece);
        else
            rows.append(Row{top(piece), bottom(piece), {piece}});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.top > b.top; });
    for (Row& row : rows) {
        std::stable_sort(row.pieces.begin(), row.pieces.end(),
                         [](const Piece& a, const Piece& b) { return left(a) < left(b); });
    }
    return rows;
}

int letters(const QString& text)
{
    int count = 0;
    for (const char32_t scalar : text.toUcs4()) {
        if (QChar::isLetter(scalar))
            ++count;
    }
    return count;
}

} // namespace quorvel::TextLayout
