#include "sendlist/palette_model.h"

#include "capture/concealed_texts.h"
#include "capture/private_text.h"
#include "delivery/browser_pages.h"
#include "delivery/save_folder.h"
#include "delivery/window_listing.h"
#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "platform/defaults.h"
#include "platform/main_queue.h"
#include "platform/web_browsers.h"

#include <QFileInfo>

namespace quorvel {

namespace {

constexpr int workflowLimit = 9;
constexpr int windowLimit = 6;

const QString clipboardWord = QStringLiteral("the clipboard");
const QString chooseWord = QStringLiteral("the app you pick");

QStringList idsOf(const QList<AgentTarget>& targets)
{
    QStringList ids;
    for (const AgentTarget& target : targets)
        ids.append(target.id());
    return ids;
}

// A fixed text, translated with the one-letter-word rule.
QString fixedText(const QString& english)
{
    return localizedText(english);
}

QString folderDisplayName(const QUrl& folder)
{
    const QFileInfo info(folder.toLocalFile());
    return info.fileName().isEmpty() ? info.filePath() : info.fileName();
}

} // namespace

Suggestion suggestAction(bool inFileManager, bool inBrowser, bool hasSelection, AppAction lastUsed,
                         const QSet<Feature>& features)
{
    QList<AppAction> context;
    if (inFileManager)
        context.append(AppAction::file);
    if (!hasSelection) {
        if (inBrowser)
            context.append(AppAction::page);
    } else if (inBrowser) {
        context << AppAction::selectionWithLink << AppAction::selection << AppAction::page;
    } else {
        context.append(AppAction::selection);
    }
    const QList<AppAction> offered = availableActions(inBrowser, features);
    for (AppAction action : context) {
        if (offered.contains(action))
            return {action, false};
    }
    if (offered.contains(lastUsed))
        return {lastUsed, true};
    if (!offered.isEmpty())
        return {offered.first(), true};
    return {};
}

QString localizedUsualName(const QString& name, bool asName)
{
    if (name != clipboardWord && name != chooseWord)
        return name;
    return asName ? localizedNameForm(name) : fixedText(name);
}

std::shared_ptr<PaletteModel> PaletteModel::make(const Services& services,
                                                 const std::optional<RunningApplication>& source, int stackCount)
{
    std::shared_ptr<PaletteModel> model(new PaletteModel(services));
    model->fill(source, stackCount);
    return model;
}

PaletteModel::PaletteModel(const Services& services)
    : services(services)
{
}

void PaletteModel::fill(const std::optional<RunningApplication>& source, int stackCount)
{
    if (source) {
        sourceName = source->localizedName;
        sourceApp = source;
        browser = isWebBrowser(*source);
        fileManager = isKnownFileManager(*source);
    }
    const Preferences& preferences = services.preferences;
    offered = availableActions(browser, preferences.features());
    const auto stored = services.defaults.text(QStringLiteral("lastAction"));
    lastAction = (stored ? fromRawValue<AppAction>(*stored) : std::nullopt).value_or(AppAction::screenshot);
    suggest();
    makeDestinations();

    waiting = stackCount;
    usablePrompts = Prompt::usable(preferences.prompts());
    workflows = preferences.customActions().mid(0, workflowLimit);
    const bool clipboardOnly = preferences.clipboardOnly();
    stackAllowed = !clipboardOnly;
    askAllowed = !clipboardOnly && !usablePrompts.isEmpty();
    voiceAllowed = preferences.features().contains(Feature::voice) && !clipboardOnly;
    stopList = makeStops(clipboardOnly, preferredTarget ? std::optional(preferredTarget->id()) : std::nullopt,
                         idsOf(agentTargets));
}

void PaletteModel::suggest()
{
    suggestion =
        suggestAction(fileManager, browser, selectedText.has_value(), lastAction, services.preferences.features());
}

void PaletteModel::makeDestinations()
{
    const Preferences& preferences = services.preferences;
    preferredTarget = services.registry.targetForFrontApp(sourceApp);
    const bool clipboardOnly = preferences.clipboardOnly();
    const bool askWhere = preferences.askWhereToSend();
    if (clipboardOnly)
        usual = clipboardWord;
    else if (askWhere || !preferredTarget)
        usual = chooseWord;
    else
        usual = preferredTarget->name;
    if (!clipboardOnly && !askWhere && preferredTarget)
        usualAppIcon = services.targets.icon(*preferredTarget);
    choosable = clipboardOnly || (!askWhere && preferredTarget.has_value());
    if (choosable)
        agentTargets = services.registry.sendableTargets();
}

void PaletteModel::loadContext()
{
    refreshAgentStops();
    const Readers& readers = services.readers;
    const std::weak_ptr<PaletteModel> weak = weak_from_this();
    if (readers.inBackground && readers.selectedText) {
        readers.inBackground([weak, read = readers.selectedText, source = sourceApp] {
            std::optional<QString> text = read(source);
            if (text)
                text = text->trimmed();
            performOnMainRunLoop([weak, text] {
                if (const auto model = weak.lock())
                    model->applySelection(text);
            });
        });
    }
    if (readers.inBackground && readers.clipboardSummary) {
        readers.inBackground([weak, read = readers.clipboardSummary()] {
            const std::optional<QString> summary = read();
            performOnMainRunLoop([weak, summary] {
                if (const auto model = weak.lock())
                    model->applyClipboard(summary);
            });
        });
    }
}

void PaletteModel::refreshAgentStops()
{
    const Readers& readers = services.readers;
    if (!choosable || !readers.inBackground || !readers.listWindows)
        return;
    const Preferences& preferences = services.preferences;
    const bool windowsWanted = !preferences.clipboardOnly() && !preferences.askWhereToSend();
    // Which applications run is the workspace's to say, on this thread; the windows are
    // read in the background.
    struct Agent {
        AgentTarget target;
        std::optional<RunningApplication> running;
    };
    QList<Agent> agents;
    for (const AgentTarget& target : agentTargets)
        agents.append({target, target.webTab ? std::nullopt : services.targets.runningApp(target)});
    std::optional<Agent> usualAgent;
    if (windowsWanted && preferredTarget && !preferredTarget->webTab)
        usualAgent = Agent{*preferredTarget, services.targets.runningApp(*preferredTarget)};

    const std::weak_ptr<PaletteModel> weak = weak_from_this();
    readers.inBackground([weak, list = readers.listWindows, focused = readers.focusedWindow, agents, usualAgent] {
        std::optional<AgentTarget> usualWindow;
        if (usualAgent && usualAgent->running) {
            const QList<AgentTarget> windows =
                AgentTargets::perWindowTargets(usualAgent->target, list(*usualAgent->running), windowLimit);
            if (!windows.isEmpty()) {
                const std::optional<AppWindow> front = focused ? focused(*usualAgent->running) : std::nullopt;
                usualWindow = windows.first();
                for (const AgentTarget& window : windows) {
                    if (front && window.window->isSame(*front)) {
                        usualWindow = window;
                        break;
                    }
                }
            }
        }
        QList<AgentTarget> expanded;
        QStringList before;
        for (const Agent& agent : agents) {
            before.append(agent.target.id());
            const QList<AgentTarget> windows = agent.running
                ? AgentTargets::perWindowTargets(agent.target, list(*agent.running), windowLimit)
                : QList<AgentTarget>();
            if (windows.isEmpty())
                expanded.append(agent.target);
            else
                expanded.append(windows);
        }
        if (idsOf(expanded) == before && !usualWindow)
            return;
        performOnMainRunLoop([weak, expanded, usualWindow] {
            if (const auto model = weak.lock())
                model->applyAgentStops(expanded, usualWindow);
        });
    });
}

void PaletteModel::applyAgentStops(const QList<AgentTarget>& expanded, const std::optional<AgentTarget>& usualWindow)
{
    const std::optional<PaletteStop> remembered =
        selectedStop >= 0 && selectedStop < stopList.size() ? std::optional(stopList.at(selectedStop)) : std::nullopt;
    agentTargets = expanded;
    std::optional<QString> usualID;
    if (usualWindow)
        usualID = usualWindow->id();
    else if (preferredTarget)
        usualID = preferredTarget->id();
    stopList = makeStops(services.preferences.clipboardOnly(), usualID, idsOf(agentTargets));
    if (usualWindow)
        usual = agentTitle(*usualWindow);
    const qsizetype found = remembered ? stopList.indexOf(*remembered) : -1;
    selectedStop = found < 0 ? 0 : int(found);
    Q_EMIT changed();
}

QList<PaletteRow> PaletteModel::rows() const
{
    QList<PaletteRow> all;
    if (suggestion.action)
        all.append(*suggestion.action);
    for (const CustomAction& workflow : workflows)
        all.append(workflow);
    for (AppAction action : offered)
        all.append(action);
    return all;
}

int PaletteModel::rowCount() const
{
    return int(workflows.size() + offered.size()) + (suggestion.action ? 1 : 0);
}

void PaletteModel::setIndex(int index)
{
    if (index == selectedRow)
        return;
    selectedRow = index;
    Q_EMIT changed();
}

QStringList PaletteModel::promptTitles() const
{
    QStringList titles;
    for (const Prompt& prompt : usablePrompts)
        titles.append(prompt.title());
    return titles;
}

void PaletteModel::toggleQuestion(int index)
{
    if (index < 0 || index >= usablePrompts.size())
        return;
    picked = picked == index ? std::nullopt : std::optional(index);
    Q_EMIT changed();
}

void PaletteModel::selectQuestion(const std::optional<QString>& text)
{
    picked.reset();
    if (text) {
        for (int index = 0; index < usablePrompts.size(); ++index) {
            if (usablePrompts.at(index).text.trimmed() == *text) {
                picked = index;
                break;
            }
        }
    }
    Q_EMIT changed();
}

std::optional<QString> PaletteModel::chosenPromptText() const
{
    if (!picked || *picked < 0 || *picked >= usablePrompts.size())
        return std::nullopt;
    return usablePrompts.at(*picked).text.trimmed();
}

std::optional<QString> PaletteModel::chosenPromptTitle() const
{
    if (!picked || *picked < 0 || *picked >= usablePrompts.size())
        return std::nullopt;
    return usablePrompts.at(*picked).title();
}

void PaletteModel::setPageTitle(const std::optional<QString>& title)
{
    frontPageTitle = title;
    Q_EMIT changed();
}

std::optional<QString> PaletteModel::detailText(AppAction action) const
{
    switch (action) {
    case AppAction::selection:
    case AppAction::selectionWithLink:
        if (selectedTextIsPrivate)
            return fixedText(QStringLiteral("Hidden, it looks private"));
        return selectedText;
    case AppAction::page:
        return frontPageTitle;
    case AppAction::clipboard:
        return clipboardText;
    default:
        return std::nullopt;
    }
}

void PaletteModel::applySelection(const std::optional<QString>& trimmed)
{
    if (!trimmed || trimmed->isEmpty())
        return;
    selectedText = trimmed;
    selectedTextIsPrivate = services.concealed.contains(*trimmed) || looksPrivate(*trimmed);
    suggest();
    Q_EMIT changed();
}

void PaletteModel::applyClipboard(const std::optional<QString>& summary)
{
    clipboardText = summary;
    Q_EMIT changed();
}

void PaletteModel::setStackCount(int count)
{
    if (count == waiting)
        return;
    waiting = count;
    Q_EMIT changed();
}

void PaletteModel::setStopIndex(int index)
{
    if (index == selectedStop)
        return;
    selectedStop = index;
    Q_EMIT changed();
}

bool PaletteModel::stopIs(PaletteStop::Kind kind, int least) const
{
    return choosable && selectedStop >= least && selectedStop < stopList.size() &&
        stopList.at(selectedStop).kind == kind;
}

bool PaletteModel::isFolderStop() const
{
    return stopIs(PaletteStop::Kind::folder, 0);
}

bool PaletteModel::isClipboardStop() const
{
    // Stop 0 is the usual destination, even when that is the clipboard.
    return stopIs(PaletteStop::Kind::clipboard, 1);
}

bool PaletteModel::isChooseStop() const
{
    return stopIs(PaletteStop::Kind::choose, 0);
}

std::optional<AgentTarget> PaletteModel::agentWithID(const QString& id) const
{
    for (const AgentTarget& target : agentTargets) {
        if (target.id() == id)
            return target;
    }
    return std::nullopt;
}

std::optional<AgentTarget> PaletteModel::selectedAgent() const
{
    if (selectedStop <= 0 || selectedStop >= stopList.size())
        return std::nullopt;
    const PaletteStop& stop = stopList.at(selectedStop);
    if (stop.kind != PaletteStop::Kind::agent)
        return std::nullopt;
    return agentWithID(stop.agentID);
}

QString PaletteModel::agentTitle(const AgentTarget& target) const
{
    if (!target.window)
        return target.name;
    return localizedFormat(QStringLiteral("%@ · %@"), {target.name, displayTitle(target.window->title, target.name)});
}

QString PaletteModel::folderText(bool asName) const
{
    const std::optional<QUrl> folder = services.saveFolder.current();
    if (!folder)
        return fixedText(QStringLiteral("a folder"));
    const QString format = QStringLiteral("the folder %@");
    const QString name = folderDisplayName(*folder);
    return asName ? formatText(localizedNameForm(format), {name}) : localizedFormat(format, {name});
}

QString PaletteModel::destinationText() const
{
    if (isFolderStop())
        return folderText(false);
    if (isClipboardStop())
        return fixedText(QStringLiteral("the clipboard only"));
    if (const auto agent = selectedAgent())
        return agentTitle(*agent);
    return localizedUsualName(usual, false);
}

QString PaletteModel::destinationTitle() const
{
    if (isFolderStop())
        return services.saveFolder.current() ? folderText(true) : localizedNameForm(QStringLiteral("a folder"));
    if (isClipboardStop())
        return localizedNameForm(QStringLiteral("the clipboard only"));
    if (const auto agent = selectedAgent())
        return agentTitle(*agent);
    return localizedUsualName(usual, true);
}

DestinationIcon PaletteModel::destinationIcon() const
{
    if (isFolderStop())
        return {std::nullopt, QStringLiteral("folder")};
    if (isClipboardStop())
        return {std::nullopt, QStringLiteral("doc.on.clipboard")};
    if (const auto agent = selectedAgent()) {
        if (auto icon = services.targets.icon(*agent))
            return {std::move(icon), {}};
    }
    return {usualAppIcon, {}};
}

StopEntry PaletteModel::stopEntry(int index, const PaletteStop& stop) const
{
    switch (stop.kind) {
    case PaletteStop::Kind::clipboard:
        // In clipboard-only mode stop 0 is the usual destination, named as such.
        return {index,
                index == 0 ? localizedUsualName(usual, true) : fixedText(QStringLiteral("The clipboard only")),
                {std::nullopt, QStringLiteral("doc.on.clipboard")}};
    case PaletteStop::Kind::choose:
        return {index, fixedText(QStringLiteral("I'll choose where")), {std::nullopt, QStringLiteral("list.bullet")}};
    case PaletteStop::Kind::folder: {
        const std::optional<QUrl> folder = services.saveFolder.current();
        const QString title = folder ? localizedFormat(QStringLiteral("Save in %@"), {folderDisplayName(*folder)})
                                     : fixedText(QStringLiteral("Save in a folder…"));
        return {index, title, {std::nullopt, QStringLiteral("folder")}};
    }
    case PaletteStop::Kind::agent:
        break;
    }
    if (index == 0)
        return {index, localizedUsualName(usual, true), {usualAppIcon, {}}};
    if (const auto target = agentWithID(stop.agentID))
        return {index, agentTitle(*target), {services.targets.icon(*target), {}}};
    return {index, stop.agentID, {}};
}

QList<StopEntry> PaletteModel::stopEntries() const
{
    QList<StopEntry> entries;
    for (int index = 0; index < stopList.size(); ++index)
        entries.append(stopEntry(index, stopList.at(index)));
    return entries;
}

void PaletteModel::pickStop(int index)
{
    if (index < 0 || index >= stopList.size())
        return;
    if (stopList.at(index).kind == PaletteStop::Kind::folder && !services.saveFolder.current()) {
        const std::weak_ptr<PaletteModel> weak = weak_from_this();
        services.saveFolder.chooseFolder(false, [weak, index](bool chosen) {
            const auto model = weak.lock();
            if (model && chosen)
                model->setStopIndex(index);
        });
        return;
    }
    setStopIndex(index);
}

} // namespace quorvel
