#pragma once

#include "model/agents/agent_target.h"
#include "model/app_action.h"
#include "model/custom_action.h"
#include "model/prompt.h"
#include "platform/workspace.h"
#include "sendlist/palette_stop.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AgentRegistry;
class ConcealedTexts;
class Defaults;
class Preferences;
class SaveFolder;

// What the Send list suggests first, and whether it is the last-used action rather than
// one the context calls for.
struct Suggestion {
    std::optional<AppAction> action;
    bool isLast = false;
    bool operator==(const Suggestion&) const = default;
};

// The context comes first (the file manager's files; the page or the selection in a
// browser; a selection elsewhere), then the last action used, then the first offered.
Suggestion suggestAction(bool inFileManager, bool inBrowser, bool hasSelection, AppAction lastUsed,
                         const QSet<Feature>& features);

// The name of the usual destination as shown: the two built-in words ("the clipboard",
// "the app you pick") translated, in their name form when `asName`; any other name as it is.
QString localizedUsualName(const QString& name, bool asName);

// The picture of a destination: an application's icon or one of the list's symbols.
struct DestinationIcon {
    std::optional<QIcon> app;
    QString symbol;
    bool isNull() const { return !app && symbol.isEmpty(); }
};

// One row of a list of destinations.
struct StopEntry {
    int index = 0;
    QString title;
    DestinationIcon icon;
};

// The model behind the Send list and the bar after a capture: what is offered and
// suggested, the workflows, the saved prompts, what the user has selected or copied, and
// where the send goes (the stops that Tab walks). Made for the application the list opens
// over; its context arrives later from background reads, which a closed list drops.
// Main thread only.
class PaletteModel : public QObject, public std::enable_shared_from_this<PaletteModel> {
    Q_OBJECT
public:
    // Reads that may block; `inBackground` runs them off the main thread.
    struct Readers {
        using ClipboardRead = std::function<std::optional<QString>()>;
        std::function<void(std::function<void()>)> inBackground;
        std::function<std::optional<QString>(const std::optional<RunningApplication>& source)> selectedText;
        // Opens, on the main thread, the read of the clipboard's summary that runs in the
        // background: the clipboard's owner may be slow or never answer.
        std::function<ClipboardRead()> clipboardSummary;
        // The application's standard windows and its focused one, through accessibility.
        std::function<QList<AppWindow>(const RunningApplication&)> listWindows;
        std::function<std::optional<AppWindow>(const RunningApplication&)> focusedWindow;
    };

    struct Services {
        Preferences& preferences;
        const Defaults& defaults;
        AgentRegistry& registry;
        AgentTargets& targets;
        const ConcealedTexts& concealed;
        SaveFolder& saveFolder;
        Readers readers;
    };

    static std::shared_ptr<PaletteModel> make(const Services& services, const std::optional<RunningApplication>& source,
                                              int stackCount);

    // Starts the background reads of the selection, the clipboard and the agents' windows.
    void loadContext();

    // What is offered.
    const QList<AppAction>& actions() const { return offered; }
    const QList<CustomAction>& customs() const { return workflows; }
    std::optional<AppAction> suggested() const { return suggestion.action; }
    bool suggestedIsLast() const { return suggestion.isLast; }
    AppAction lastUsed() const { return lastAction; }
    // The suggestion, then the workflows, then the actions: what the keys walk.
    QList<PaletteRow> rows() const;
    int rowCount() const;

    // The selected row, an index into `rows`.
    int index() const { return selectedRow; }
    void setIndex(int index);

    bool canAddVoice() const { return voiceAllowed; }
    bool canStack() const { return stackAllowed; }
    int stackCount() const { return waiting; }
    // The stack changed while the model was kept (the bar after a capture shows again).
    void setStackCount(int count);

    // Saved prompts and the one picked for this send.
    const QList<Prompt>& prompts() const { return usablePrompts; }
    bool canAsk() const { return askAllowed; }
    std::optional<int> question() const { return picked; }
    QStringList promptTitles() const;
    void toggleQuestion(int index);
    void selectQuestion(const std::optional<QString>& text);
    std::optional<QString> chosenPromptText() const;
    std::optional<QString> chosenPromptTitle() const;

    // The context.
    const QString& appName() const { return sourceName; }
    const std::optional<RunningApplication>& source() const { return sourceApp; }
    bool inBrowser() const { return browser; }
    bool inFileManager() const { return fileManager; }
    const std::optional<QString>& selection() const { return selectedText; }
    bool selectionIsPrivate() const { return selectedTextIsPrivate; }
    const std::optional<QString>& pageTitle() const { return frontPageTitle; }
    void setPageTitle(const std::optional<QString>& title);
    const std::optional<QString>& clipboard() const { return clipboardText; }
    // The context line under an action's row.
    std::optional<QString> detailText(AppAction action) const;

    // A selection read from the source: a non-blank one is kept and the suggestion made again.
    void applySelection(const std::optional<QString>& trimmed);
    void applyClipboard(const std::optional<QString>& summary);

    // Destinations.
    const std::optional<AgentTarget>& preferred() const { return preferredTarget; }
    const QString& usualName() const { return usual; }
    const std::optional<QIcon>& usualIcon() const { return usualAppIcon; }
    bool canChooseTarget() const { return choosable; }
    const QList<AgentTarget>& agents() const { return agentTargets; }
    const QList<PaletteStop>& stops() const { return stopList; }
    int stopIndex() const { return selectedStop; }
    void setStopIndex(int index);

    bool isFolderStop() const;
    bool isClipboardStop() const;
    bool isChooseStop() const;
    std::optional<AgentTarget> selectedAgent() const;
    QString destinationText() const;
    QString destinationTitle() const;
    DestinationIcon destinationIcon() const;
    StopEntry stopEntry(int index, const PaletteStop& stop) const;
    QList<StopEntry> stopEntries() const;
    // Selects a stop; the folder when none is chosen asks for one first and is selected
    // only when one was.
    void pickStop(int index);

    // The agents' windows as the background read found them: `agents` expanded into one
    // target per window, and the usual agent's focused window when it has several.
    void applyAgentStops(const QList<AgentTarget>& expanded, const std::optional<AgentTarget>& usualWindow);

Q_SIGNALS:
    // Any published property changed.
    void changed();

private:
    explicit PaletteModel(const Services& services);
    void fill(const std::optional<RunningApplication>& source, int stackCount);
    void makeDestinations();
    void refreshAgentStops();
    void suggest();
    QString agentTitle(const AgentTarget& target) const;
    QString folderText(bool asName) const;
    std::optional<AgentTarget> agentWithID(const QString& id) const;
    bool stopIs(PaletteStop::Kind kind, int least) const;

    Services services;
    QList<AppAction> offered;
    QList<CustomAction> workflows;
    Suggestion suggestion;
    AppAction lastAction = AppAction::screenshot;
    int selectedRow = 0;
    bool voiceAllowed = false;
    bool stackAllowed = false;
    int waiting = 0;
    QList<Prompt> usablePrompts;
    bool askAllowed = false;
    std::optional<int> picked;
    QString sourceName;
    std::optional<RunningApplication> sourceApp;
    bool browser = false;
    bool fileManager = false;
    std::optional<QString> selectedText;
    bool selectedTextIsPrivate = false;
    std::optional<QString> frontPageTitle;
    std::optional<QString> clipboardText;

    std::optional<AgentTarget> preferredTarget;
    QString usual;
    std::optional<QIcon> usualAppIcon;
    bool choosable = false;
    QList<AgentTarget> agentTargets;
    QList<PaletteStop> stopList;
    int selectedStop = 0;
};

} // namespace quorvel
