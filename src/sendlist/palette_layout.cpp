#include "sendlist/palette_layout.h"

#include <QSet>

namespace quorvel::PaletteLayout {

QString groupTitle(AppAction action)
{
    switch (action) {
    case AppAction::screenshot:
    case AppAction::record:
    case AppAction::window:
    case AppAction::fullScreen:
    case AppAction::textFromArea:
    case AppAction::longScreenshot:
        return QStringLiteral("Screen");
    case AppAction::file:
    case AppAction::selection:
    case AppAction::clipboard:
        return QStringLiteral("From your computer");
    case AppAction::dictate:
    case AppAction::voiceCommand:
        return QStringLiteral("Voice");
    case AppAction::page:
    case AppAction::selectionWithLink:
        return QStringLiteral("This page");
    case AppAction::palette:
    case AppAction::screenshotToClipboard:
    case AppAction::repeatLast:
    case AppAction::screenshotMarkup:
        break;
    }
    return {};
}

QList<int> headerPositions(const QList<AppAction>& actions)
{
    QList<int> positions;
    for (int position = 0; position < actions.size(); ++position) {
        if (position == 0 || groupTitle(actions.at(position)) != groupTitle(actions.at(position - 1)))
            positions.append(position);
    }
    return positions;
}

int workflowRow(int workflow, bool hasSuggestion)
{
    return workflow + (hasSuggestion ? 1 : 0);
}

int actionRow(int position, bool hasSuggestion, int workflowCount)
{
    return position + (hasSuggestion ? 1 : 0) + workflowCount;
}

qreal estimatedRowsHeight(const QList<AppAction>& actions, int workflowCount)
{
    QSet<QString> groups;
    for (AppAction action : actions)
        groups.insert(groupTitle(action));
    const qsizetype headers = groups.size() + (workflowCount > 0 ? 1 : 0);
    const qsizetype rows = actions.size() + workflowCount;
    return headerHeight * qreal(headers) + rowHeight * qreal(rows) + (workflowCount > 0 ? 13 : 6);
}

qreal rowsHeightLimit(std::optional<qreal> visibleHeight)
{
    if (!visibleHeight)
        return 640;
    return qMax(300.0, *visibleHeight - 260);
}

WorkflowTitles workflowTitles(const CustomAction& workflow, const QList<Prompt>& prompts, bool showsAppIcon,
                              const CustomAction::AppNamer& appName)
{
    const QString summary = workflow.summary(prompts, showsAppIcon ? CustomAction::AppNamer() : appName);
    const QString name = workflow.name.trimmed();
    if (name.isEmpty())
        return {summary, std::nullopt};
    return {name, summary};
}

} // namespace quorvel::PaletteLayout
