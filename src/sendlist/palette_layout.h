#pragma once

#include "model/app_action.h"
#include "model/custom_action.h"
#include "model/prompt.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// How the Send list lays out its rows, apart from drawing them.
namespace PaletteLayout {

constexpr qreal cardWidth = 400;
constexpr qreal headerHeight = 26; // a section header, in the height estimate
constexpr qreal rowHeight = 37; // a row, in the height estimate

// The English title of the section an action is listed under; empty for the actions the
// list never offers.
QString groupTitle(AppAction action);

// The positions in `actions` that get a section header above them: the first, and every
// one whose group differs from the one before it.
QList<int> headerPositions(const QList<AppAction>& actions);

// Row indexes as the model's `rows` counts them.
int workflowRow(int workflow, bool hasSuggestion);
int actionRow(int position, bool hasSuggestion, int workflowCount);

// The height the rows part needs, without the header, the suggestion and the footer.
qreal estimatedRowsHeight(const QList<AppAction>& actions, int workflowCount);
// The most the rows part may take before it scrolls: the screen's visible height less
// room for the rest of the card, at least 300; 640 without a screen.
qreal rowsHeightLimit(std::optional<qreal> visibleHeight);
inline bool rowsScroll(qreal estimate, qreal limit)
{
    return estimate > limit;
}

// The banner of waiting items shows instead of the key hints while items wait, unless
// they are about to be copied to the clipboard alone.
inline bool showsStackBanner(int stackCount, bool clipboardStop)
{
    return stackCount >= 1 && !clipboardStop;
}

// A workflow row's title and subtitle. A row that shows the destination app's icon leaves
// the app's name out of the summary.
struct WorkflowTitles {
    QString title;
    std::optional<QString> subtitle;
    bool operator==(const WorkflowTitles&) const = default;
};
WorkflowTitles workflowTitles(const CustomAction& workflow, const QList<Prompt>& prompts, bool showsAppIcon,
                              const CustomAction::AppNamer& appName);

} // namespace PaletteLayout

} // namespace quorvel
