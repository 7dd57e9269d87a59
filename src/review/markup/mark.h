#pragma once

#include <QPointF>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace quorvel {

// One mark drawn on a picture. Points are normalised to the picture: 0 to 1 across its
// width and height, origin at the top left, y down, so a mark lands on the same place
// whatever size the picture is shown at. An arrow's head is at `to`; a box, a highlight
// and a hidden area span the two points; a label has `from` == `to`, its top-left corner.
struct Mark {
    enum class Kind { arrow, box, highlight, text, hide };

    QUuid id;
    Kind kind = Kind::arrow;
    QPointF from;
    QPointF to;
    QString text; // the label of a text mark; empty for the other kinds

    bool operator==(const Mark&) const = default;
};

// The kinds in the order of the tool bar.
inline constexpr std::array<Mark::Kind, 5> markKinds{Mark::Kind::arrow, Mark::Kind::box, Mark::Kind::highlight,
                                                     Mark::Kind::text, Mark::Kind::hide};

// The case name, which is also the kind's identity.
QString rawValue(Mark::Kind kind);
std::optional<Mark::Kind> markKindFromRawValue(const QString& raw);
// The English title, the key for its translation.
QString englishTitle(Mark::Kind kind);
QString localizedTitle(Mark::Kind kind);
// One capital letter; lower-cased it is the tool's key.
QString keyLetter(Mark::Kind kind);
std::optional<Mark::Kind> markKindForKeyLetter(const QString& letter);
// The name of the tool's symbol image; never translated.
QString symbolName(Mark::Kind kind);
// The tool button's tooltip: the title and the key letter in brackets.
QString toolTip(Mark::Kind kind);

} // namespace quorvel
