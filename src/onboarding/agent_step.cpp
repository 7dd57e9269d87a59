#include "onboarding/agent_step.h"

#include "hub/apps/ai_apps.h"
#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "model/payloads/payload.h"
#include "model/settings/preferences.h"
#include "onboarding/fading_scroll.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"
#include "panels/typeface.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int gridColumns = 3;
constexpr int gridColumnWidth = 84;
constexpr int gridIconSize = 58;
constexpr int rowIconSize = 24;

// What the preview shows being sent: a text as a user might pick from a report.
QString sampleText()
{
    return QStringLiteral("Payment step lost 6 971 people.");
}

LeadPainter iconLead(const std::optional<QIcon>& icon)
{
    if (!icon)
        return {};
    return [icon = *icon](QPainter& painter, const QRectF& box) {
        const QRectF square(box.center() - QPointF(rowIconSize / 2.0, rowIconSize / 2.0),
                            QSizeF(rowIconSize, rowIconSize));
        icon.paint(&painter, square.toRect());
    };
}

QLabel* label(const QString& text, const QFont& font, const QColor& color)
{
    auto* shown = new QLabel(text);
    shown->setFont(font);
    QPalette colors = shown->palette();
    colors.setColor(QPalette::WindowText, color);
    shown->setPalette(colors);
    return shown;
}

} // namespace

QList<AgentTarget> foundAgents(const AgentRegistry& registry, const AgentTargets& targets)
{
    QList<AgentTarget> found;
    for (const QString& id : registry.agentIDs())
        if (std::optional<AgentTarget> target = targets.forBundleID(id))
            found.append(std::move(*target));
    return found;
}

QList<AgentTarget> enabledFoundAgents(const AgentRegistry& registry, const AgentTargets& targets)
{
    QList<AgentTarget> on = foundAgents(registry, targets);
    on.removeIf([&](const AgentTarget& target) { return !registry.isEnabled(target.bundleID); });
    return on;
}

AgentStep::AgentStep(const SetupContext& context, QWidget* parent)
    : QWidget(parent)
    , preferences(context.preferences)
    , registry(*context.agents)
    , targets(*context.agentTargets)
    , reduceMotion(context.reduceMotion)
    , pickerPreview(context.pickerPreview)
    , chooseApplication(context.chooseApplication)
    , ownApps(new AiApps(*context.agents, *context.agentTargets, context.preferences, this))
{
    auto* content = new QWidget;
    list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    terminals = new OptionRow({localizedText(QStringLiteral("Terminals too")), std::nullopt, std::nullopt,
                               preferences.includeTerminals(), false, symbolLead(QStringLiteral("terminal"), 15)},
                              reduceMotion);
    // The store writes the key at once and the registry rebuilds its lists.
    connect(terminals, &QAbstractButton::clicked, this,
            [this] { preferences.setIncludeTerminals(!preferences.includeTerminals()); });
    list->addWidget(terminals);
    list->addStretch(1);

    auto* artPane = new QWidget;
    art = new QVBoxLayout(artPane);
    art->setContentsMargins(0, 0, 0, 0);
    art->setSpacing(10);

    split = new Split(context.model,
                      {localizedText(QStringLiteral("Where should it ")),
                       localizedText(QStringLiteral("go?")),
                       QString(),
                       localizedText(QStringLiteral("Pick the apps you send to.")),
                       localizedText(QStringLiteral("Continue")),
                       false,
                       true,
                       {},
                       setupColor::sand(),
                       new FadingScroll(content, 20, setupColor::paper(), 16),
                       artPane});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    showAgents();
    showArt();
    for (const auto change : {&Preferences::enabledAgentIDsChanged, &Preferences::disabledAgentIDsChanged,
                              &Preferences::customAgentIDsChanged})
        connect(&preferences, change, this, [this] {
            showAgents();
            showArt();
        });
    connect(&preferences, &Preferences::includeTerminalsChanged, this,
            [this] { terminals->setOn(preferences.includeTerminals()); });
    connect(&preferences, &Preferences::askWhereToSendChanged, this, [this] {
        if (askWhere)
            askWhere->setOn(preferences.askWhereToSend());
        showArt();
    });
}

OptionRow* AgentStep::agentRow(const QString& bundleID) const
{
    for (const auto& [id, row] : rows)
        if (id == bundleID)
            return row;
    return nullptr;
}

QStringList AgentStep::gridNames() const
{
    return shownGrid;
}

bool AgentStep::showsNoAgentsNote() const
{
    return noAgents != nullptr;
}

void AgentStep::showAgents()
{
    const QList<AgentTarget> found = foundAgents(registry, targets);
    QStringList ids;
    for (const AgentTarget& target : found)
        ids.append(target.bundleID);
    QStringList shownIDs;
    for (const auto& entry : rows)
        shownIDs.append(entry.first);
    if (ids == shownIDs && (noAgents != nullptr) == found.isEmpty()) {
        for (const auto& [id, row] : rows)
            row->setOn(registry.isEnabled(id));
        return;
    }

    // The list of agents changed: its rows are made again above the terminals row.
    for (const auto& entry : rows)
        delete entry.second;
    rows.clear();
    delete noAgents;
    delete askWhere;
    delete addApp;
    noAgents = nullptr;
    askWhere = nullptr;
    addApp = nullptr;
    if (found.isEmpty())
        offerWithoutAgents();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const AgentTarget& target = found[i];
        auto* row = new OptionRow({target.name, std::nullopt, std::nullopt, registry.isEnabled(target.bundleID), false,
                                   iconLead(targets.icon(target))},
                                  reduceMotion);
        connect(row, &QAbstractButton::clicked, this, [this, id = target.bundleID] {
            // The registry writes the changed list at once and rebuilds its lists.
            registry.setEnabled(id, !registry.isEnabled(id));
        });
        rows.append({target.bundleID, row});
        list->insertWidget(int(i), row);
    }
}

// Without an agent application a send still has somewhere to go: a chat in a browser tab,
// which the picker offers when every send asks where it goes, or an application the user
// names as an agent.
void AgentStep::offerWithoutAgents()
{
    noAgents = label(localizedText(QStringLiteral("No agent apps found yet. You can add one later.")), systemFont(14),
                     setupColor::ink(0.6));
    noAgents->setWordWrap(true);
    noAgents->setAlignment(Qt::AlignCenter);
    list->insertWidget(0, noAgents);
    askWhere = new OptionRow(
        {localizedText(QStringLiteral("Ask where each send goes")),
         localizedText(QStringLiteral("Each send lists your open browser tabs, so a chat in your browser works.")),
         std::nullopt, preferences.askWhereToSend(), false, symbolLead(QStringLiteral("link"), 15)},
        reduceMotion);
    connect(askWhere, &QAbstractButton::clicked, this,
            [this] { preferences.setAskWhereToSend(!preferences.askWhereToSend()); });
    list->insertWidget(1, askWhere);
    if (!chooseApplication)
        return;
    addApp = new OptionRow({localizedText(QStringLiteral("Add an app…")),
                            localizedText(QStringLiteral("Any application you choose by its name becomes an agent.")),
                            std::nullopt, false, false, symbolLead(QStringLiteral("plus"), 15)},
                           reduceMotion);
    connect(addApp, &QAbstractButton::clicked, this, [this] {
        const QPointer<AgentStep> self(this);
        chooseApplication([self](std::optional<QString> bundleID) {
            // An added agent is listed through the settings' change; a refusal is said here.
            if (self && self->ownApps->add(bundleID) == AiApps::Addition::refusedBrowser && self->noAgents)
                self->noAgents->setText(*self->ownApps->error());
        });
    });
    list->insertWidget(2, addApp);
}

void AgentStep::showArt()
{
    while (QLayoutItem* item = art->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    shownGrid.clear();
    if (preferences.askWhereToSend() && pickerPreview) {
        // Made afresh each time, so that it lists what the real picker would now.
        QWidget* preview = pickerPreview(Payload(Payload::Text{sampleText()}));
        // A preview: none of its choices can be made here.
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        preview->setFocusPolicy(Qt::NoFocus);
        art->addStretch(1);
        art->addWidget(preview, 0, Qt::AlignHCenter);
        art->addStretch(1);
        return;
    }
    art->addWidget(makeGrid());
}

QWidget* AgentStep::makeGrid()
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(16);
    int cell = 0;
    for (const AgentTarget& target : enabledFoundAgents(registry, targets)) {
        auto* agent = new QWidget;
        agent->setFixedWidth(gridColumnWidth);
        auto* stack = new QVBoxLayout(agent);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        if (const std::optional<QIcon> icon = targets.icon(target)) {
            auto* picture = new QLabel;
            picture->setPixmap(icon->pixmap(QSize(gridIconSize, gridIconSize), devicePixelRatioF()));
            picture->setFixedSize(gridIconSize, gridIconSize);
            picture->setScaledContents(true);
            stack->addWidget(picture, 0, Qt::AlignHCenter);
        }
        auto* name = label(target.name, systemFont(12), setupColor::ink());
        name->setAlignment(Qt::AlignHCenter);
        stack->addWidget(name, 0, Qt::AlignHCenter);
        grid->addWidget(agent, cell / gridColumns, cell % gridColumns, Qt::AlignTop);
        shownGrid.append(target.name);
        ++cell;
    }
    auto* gridRow = new QHBoxLayout;
    gridRow->addStretch(1);
    gridRow->addLayout(grid);
    gridRow->addStretch(1);
    column->addLayout(gridRow);

    auto* sentence =
        label(localizedText(QStringLiteral("The last one you used gets it.")), serifFont(24), setupColor::ink());
    sentence->setAlignment(Qt::AlignCenter);
    sentence->setWordWrap(true);
    sentence->setContentsMargins(0, 24, 0, 0);
    column->addWidget(sentence);
    column->addStretch(1);
    return pane;
}

} // namespace quorvel
