#include "model/agents/agent_registry.h"

#include "model/settings/preferences.h"
#include "platform/defaults.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorvel {

namespace {

const QString lastAgentKey = QStringLiteral("lastAgentID");
const QString previousAgentKey = QStringLiteral("previousAgentID");
const QString lastAppKey = QStringLiteral("lastAppID");
const QString lastChatTabKey = QStringLiteral("lastChatTab");
const QString outsideSendsKey = QStringLiteral("outsideSends");
const QString declinedSuggestionsKey = QStringLiteral("declinedSuggestions");

// Sends to an outside application after which adding it is suggested.
bool isSuggestionCount(qint64 count)
{
    return count == 2 || count == 5;
}

// Case-insensitive in the user's locale.
bool nameLess(const QString& first, const QString& second)
{
    static const QCollator collator = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(first, second) < 0;
}

// The list with the identifier added at its end, or with every copy of it taken out;
// none when it is to be added and is there already, so that nothing is stored.
std::optional<QStringList> switched(QStringList ids, const QString& id, bool add)
{
    if (add && ids.contains(id))
        return std::nullopt;
    if (add)
        ids.append(id);
    else
        ids.removeAll(id);
    return ids;
}

QStringList storedTexts(const Defaults& store, const QString& key)
{
    QStringList texts;
    for (const QVariant& entry : store.list(key).value_or(QVariantList()))
        if (Defaults::typeOf(entry) == Defaults::Type::text)
            texts.append(entry.toString());
    return texts;
}

} // namespace

AgentRegistry::AgentRegistry(Workspace& workspace, Defaults& store, Preferences& preferences, AgentTargets& targets,
                             QObject* parent)
    : QObject(parent)
    , workspace(workspace)
    , store(store)
    , preferences(preferences)
    , targets(targets)
{
    for (const auto changed :
         {&Preferences::includeTerminalsChanged, &Preferences::extraAppIDsChanged, &Preferences::customAgentIDsChanged,
          &Preferences::disabledAgentIDsChanged, &Preferences::enabledAgentIDsChanged})
        connect(&preferences, changed, this, &AgentRegistry::refresh);
}

const QStringList& AgentRegistry::builtInAgentIDs()
{
    static const QStringList ids{
        QStringLiteral("com.openai.codex"),
        QStringLiteral("com.openai.chat"),
        QStringLiteral("com.anthropic.claudefordesktop"),
        QStringLiteral("com.anthropic.claude"),
        QStringLiteral("com.google.antigravity"),
        QStringLiteral("com.todesktop.230313mzl4w4u92"),
        QStringLiteral("com.anysphere.sand"),
        QStringLiteral("com.google.GeminiMacOS"),
        QStringLiteral("com.google.gemini"),
        QStringLiteral("ai.perplexity.app"),
        QStringLiteral("com.microsoft.copilot"),
    };
    return ids;
}

const QStringList& AgentRegistry::excludedAppIDs()
{
    static const QStringList ids{
        QStringLiteral("com.apple.finder"),
        QStringLiteral("com.apple.systempreferences"),
        QStringLiteral("com.apple.ActivityMonitor"),
        QStringLiteral("com.apple.dt.Devices"),
    };
    return ids;
}

const QSet<QString>& AgentRegistry::knownAgentNames()
{
    static const QSet<QString> names{
        QStringLiteral("openclaw"),   QStringLiteral("hermes"),  QStringLiteral("hermes desktop"),
        QStringLiteral("grok"),       QStringLiteral("gemini"),  QStringLiteral("google gemini"),
        QStringLiteral("perplexity"), QStringLiteral("copilot"), QStringLiteral("microsoft copilot"),
        QStringLiteral("windsurf"),   QStringLiteral("kiro"),    QStringLiteral("trae"),
        QStringLiteral("zed"),        QStringLiteral("le chat"), QStringLiteral("mistral"),
        QStringLiteral("deepseek"),   QStringLiteral("goose"),   QStringLiteral("lm studio"),
        QStringLiteral("ollama"),     QStringLiteral("msty"),    QStringLiteral("jan"),
        QStringLiteral("conductor"),  QStringLiteral("amp"),     QStringLiteral("factory"),
        QStringLiteral("kimi"),       QStringLiteral("qwen"),    QStringLiteral("manus"),
        QStringLiteral("poe"),
    };
    return names;
}

void AgentRegistry::start()
{
    refresh();
    if (const auto front = workspace.frontmostApplication())
        noteActiveApp(*front);
    connect(&workspace, &Workspace::didActivateApplication, this, &AgentRegistry::noteActiveApp, Qt::UniqueConnection);
    connect(&workspace, &Workspace::didLaunchApplication, this, &AgentRegistry::noteLaunchedApp, Qt::UniqueConnection);
}

void AgentRegistry::refresh()
{
    foundAgents = discoverAgents();

    const auto builtIns = builtInAgentIDs();
    tracked = QSet<QString>(builtIns.begin(), builtIns.end());
    for (const QString& custom : preferences.customAgentIDs())
        tracked.insert(custom);
    for (const QString& disabled : preferences.disabledAgentIDs())
        tracked.remove(disabled);
    const QStringList enabled = preferences.enabledAgentIDs();
    for (const QString& found : std::as_const(foundAgents))
        if (enabled.contains(found))
            tracked.insert(found);
    // Terminals are switched by their own setting, never by the agents' switches.
    if (preferences.includeTerminals())
        for (const QString& terminal : AgentTarget::terminalIDs())
            tracked.insert(terminal);

    sendable = tracked;
    for (const QString& extra : preferences.extraAppIDs())
        sendable.insert(extra);
}

QStringList AgentRegistry::discoverAgents() const
{
    // The workspace lists what is installed; only entries at the top level of the
    // desktop's application folders count, as a search of those folders would find them
    // (bundles on one desktop, desktop entries on another).
    const QList<InstalledApplication> installed = workspace.installedApplications();
    const ApplicationFolders searched = workspace.applicationFolders();
    QStringList found;
    for (const QString& folder : searched.folders) {
        const QString cleanFolder = QDir::cleanPath(folder);
        for (const InstalledApplication& application : installed) {
            const QFileInfo entry(application.path);
            if (QDir::cleanPath(entry.path()) != cleanFolder || !entry.fileName().endsWith(searched.entrySuffix))
                continue;
            if (application.bundleIdentifier.isEmpty() || builtInAgentIDs().contains(application.bundleIdentifier))
                continue;
            const QStringList names{entry.fileName().chopped(searched.entrySuffix.size()), application.name};
            const bool known = std::any_of(names.begin(), names.end(), [](const QString& name) {
                return knownAgentNames().contains(name.toLower());
            });
            if (known && !found.contains(application.bundleIdentifier))
                found.append(application.bundleIdentifier);
        }
    }
    return found;
}

QStringList AgentRegistry::agentIDs() const
{
    QStringList ids = builtInAgentIDs();
    for (const QString& found : foundAgents)
        if (!builtInAgentIDs().contains(found))
            ids.append(found);
    // A custom identifier repeated in the list stays repeated.
    for (const QString& custom : preferences.customAgentIDs())
        if (!builtInAgentIDs().contains(custom) && !foundAgents.contains(custom))
            ids.append(custom);
    return ids;
}

bool AgentRegistry::isEnabled(const QString& bundleID) const
{
    if (foundAgents.contains(bundleID))
        return preferences.enabledAgentIDs().contains(bundleID);
    return !preferences.disabledAgentIDs().contains(bundleID);
}

void AgentRegistry::setEnabled(const QString& bundleID, bool on)
{
    // Found agents are switched on by name; the others are switched off by name.
    if (foundAgents.contains(bundleID)) {
        if (const auto enabled = switched(preferences.enabledAgentIDs(), bundleID, on))
            preferences.setEnabledAgentIDs(*enabled);
    } else if (const auto disabled = switched(preferences.disabledAgentIDs(), bundleID, !on)) {
        preferences.setDisabledAgentIDs(*disabled);
    }
}

void AgentRegistry::noteActiveApp(const RunningApplication& application)
{
    const QString& bundleID = application.bundleIdentifier;
    if (bundleID.isEmpty())
        return;
    if (bundleID != workspace.currentApplication().bundleIdentifier)
        lastOther = application;
    if (tracked.contains(bundleID) || (sendable.contains(bundleID) && preferences.usualPlace() == UsualPlace::lastApp))
        store.set(lastChatTabKey, QVariant());
    if (tracked.contains(bundleID)) {
        const auto lastAgent = store.text(lastAgentKey);
        if (lastAgent && *lastAgent != bundleID)
            store.set(previousAgentKey, *lastAgent);
        store.set(lastAgentKey, bundleID);
        Q_EMIT agentActivated(application);
    }
    if (sendable.contains(bundleID))
        store.set(lastAppKey, bundleID);
}

void AgentRegistry::noteLaunchedApp(const RunningApplication& application)
{
    // An agent installed while this application runs is found at its first launch.
    if (!application.bundleIdentifier.isEmpty() && !agentIDs().contains(application.bundleIdentifier) &&
        knownAgentNames().contains(application.localizedName.toLower()))
        refresh();
}

std::optional<AgentTarget> AgentRegistry::target(const std::optional<QString>& bundleID) const
{
    return bundleID ? targets.forBundleID(*bundleID) : std::nullopt;
}

void AgentRegistry::noteChatTab(const AgentTarget& tab)
{
    if (!tab.webTab || tab.bundleID.isEmpty())
        return;
    const auto browser = targets.runningApp(tab);
    store.set(lastChatTabKey,
              QVariantMap{{QStringLiteral("bundleID"), tab.bundleID},
                          {QStringLiteral("processIdentifier"), browser ? browser->processIdentifier : -1},
                          {QStringLiteral("name"), tab.name},
                          {QStringLiteral("window"), tab.webTab->window},
                          {QStringLiteral("tab"), tab.webTab->tab},
                          {QStringLiteral("title"), tab.webTab->title},
                          {QStringLiteral("url"), tab.webTab->url}});
}

std::optional<AgentTarget> AgentRegistry::lastChatTab() const
{
    const auto stored = store.dictionary(lastChatTabKey);
    if (!stored)
        return std::nullopt;
    const auto field = [&](const char* name) { return stored->value(QString::fromLatin1(name)); };
    AgentTarget tab{
        field("bundleID").toString(), field("name").toString(), false,
        WebTab{field("window").toInt(), field("tab").toInt(), field("title").toString(), field("url").toString()},
        std::nullopt};
    if (tab.bundleID.isEmpty() || tab.name.isEmpty() || tab.webTab->url.isEmpty())
        return std::nullopt;
    // The tab's place counts in the browser process it was found in: one started again
    // (after a quit or a new login) numbers its tabs anew, whatever they hold.
    const qint32 processIdentifier = field("processIdentifier").toInt();
    const QList<RunningApplication> running = workspace.runningApplications(tab.bundleID);
    if (std::none_of(running.begin(), running.end(), [&](const RunningApplication& application) {
            return !application.isTerminated && application.processIdentifier == processIdentifier;
        }))
        return std::nullopt;
    return tab;
}

std::optional<AgentTarget> AgentRegistry::usualTarget() const
{
    if (const auto pinned = target(preferences.pinnedTargetID()))
        return pinned;
    if (const auto tab = lastChatTab())
        return tab;
    if (preferences.usualPlace() == UsualPlace::lastApp) {
        const auto lastApp = store.text(lastAppKey);
        if (lastApp && sendable.contains(*lastApp))
            if (const auto found = target(lastApp))
                return found;
    }
    const auto lastAgent = store.text(lastAgentKey);
    if (lastAgent && tracked.contains(*lastAgent))
        return target(lastAgent);
    return std::nullopt;
}

std::optional<AgentTarget> AgentRegistry::targetForFrontApp(const std::optional<RunningApplication>& application) const
{
    if (application && !application->bundleIdentifier.isEmpty())
        if (const auto routed = target(routeDestination(application->bundleIdentifier, preferences.routes())))
            return routed;
    return usualTarget();
}

std::optional<QString> AgentRegistry::routeDestination(const QString& bundleID, const QList<Route>& routes)
{
    if (bundleID.isEmpty())
        return std::nullopt;
    for (const Route& route : routes)
        if (route.from == bundleID && route.to != bundleID)
            return route.to;
    return std::nullopt;
}

QList<AgentTarget> AgentRegistry::sendableTargets() const
{
    struct Ranked {
        AgentTarget target;
        bool isTracked;
        bool isRunning;
    };
    QList<Ranked> ranked;
    for (const QString& bundleID : sendable)
        if (const auto found = targets.forBundleID(bundleID))
            ranked.append({*found, tracked.contains(bundleID), targets.runningApp(*found).has_value()});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& first, const Ranked& second) {
        if (first.isTracked != second.isTracked)
            return first.isTracked;
        if (first.isRunning != second.isRunning)
            return first.isRunning;
        return nameLess(first.target.name, second.target.name);
    });
    QList<AgentTarget> ordered;
    for (const Ranked& each : ranked)
        ordered.append(each.target);
    return ordered;
}

QList<AgentTarget> AgentRegistry::otherOpenApps() const
{
    const QString own = workspace.currentApplication().bundleIdentifier;
    QSet<QString> seen;
    QList<AgentTarget> others;
    for (const RunningApplication& application : workspace.runningApplications()) {
        const QString& bundleID = application.bundleIdentifier;
        if (application.activationPolicy != ActivationPolicy::regular || bundleID.isEmpty() || bundleID == own ||
            excludedAppIDs().contains(bundleID) || sendable.contains(bundleID) || seen.contains(bundleID))
            continue;
        seen.insert(bundleID);
        AgentTarget target;
        target.bundleID = bundleID;
        target.name = application.localizedName.isEmpty() ? bundleID : application.localizedName;
        target.isTerminal = AgentTarget::isTerminalID(bundleID);
        others.append(target);
    }
    std::stable_sort(others.begin(), others.end(), [](const AgentTarget& first, const AgentTarget& second) {
        return nameLess(first.name, second.name);
    });
    return others;
}

std::optional<QIcon> AgentRegistry::iconForAppName(const QString& name)
{
    const auto cached = iconsByName.constFind(name);
    if (cached != iconsByName.constEnd())
        return *cached;
    for (const QStringList& ids : {agentIDs(), preferences.extraAppIDs(), AgentTarget::terminalIDs()}) {
        for (const QString& bundleID : ids) {
            const auto found = targets.forBundleID(bundleID);
            if (!found || found->name != name)
                continue;
            const auto icon = targets.icon(*found);
            if (icon)
                iconsByName.insert(name, *icon);
            return icon;
        }
    }
    return std::nullopt;
}

bool AgentRegistry::noteOutsideSend(const QString& bundleID)
{
    IntDictionary counts =
        intDictionary(store.dictionary(outsideSendsKey).value_or(QVariantMap())).value_or(IntDictionary());
    const qint64 count = counts.value(bundleID, 0) + 1;
    counts.insert(bundleID, count);
    QVariantMap stored;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        stored.insert(it.key(), it.value());
    store.set(outsideSendsKey, stored);
    return isSuggestionCount(count) && !storedTexts(store, declinedSuggestionsKey).contains(bundleID);
}

void AgentRegistry::declineSuggestion(const QString& bundleID)
{
    QStringList declined = storedTexts(store, declinedSuggestionsKey);
    if (declined.contains(bundleID))
        return;
    declined.append(bundleID);
    store.set(declinedSuggestionsKey, declined);
}

} // namespace quorvel
