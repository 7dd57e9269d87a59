#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace quorvel {

// Where a message's buttons go and how each is drawn, from its problem flag and the
// English titles of its actions. Pure, so the rules are tested without windows.
struct ResultButtons {
    enum class Style { primary, quiet };
    struct Placed {
        int action; // index into the message's actions
        Style style;
        bool operator==(const Placed&) const = default;
    };

    // The one button beside the title, when there is one.
    std::optional<Placed> header;
    // The row under the title: "Dismiss" first when `dismiss`, then these, in order.
    bool dismiss = false;
    QList<Placed> row;

    bool operator==(const ResultButtons&) const = default;
};

ResultButtons resultButtons(bool isProblem, const QList<QString>& actionTitles);

// Which of the move row's arrangements is the first that fits the width.
enum class MoveArrangement { labelAndNames, labelAndIcons, iconsOnly };

struct MoveRowWidths {
    qreal label = 0; // the "Move to" label
    QList<qreal> named; // each move's button with icon and name
    QList<qreal> iconOnly; // each move's button with its icon alone
};

MoveArrangement moveArrangement(const MoveRowWidths& widths, qreal available, qreal spacing);

// A title split around the first occurrence of an application's name, where its icon goes.
struct TitleAroundName {
    QString before;
    QString name;
    QString after;
    bool operator==(const TitleAroundName&) const = default;
};

// None when the name is empty or does not occur in the title (case-sensitive).
std::optional<TitleAroundName> splitAroundName(const QString& title, const QString& name);

} // namespace quorvel
