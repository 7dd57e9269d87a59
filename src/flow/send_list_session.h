#pragma once

#include "model/app_action.h"
#include "model/custom_action.h"
#include "model/payloads/payload.h"
#include "model/send_choice.h"
#include "platform/workspace.h"
#include "sendlist/action_palette_view.h"
#include "sendlist/palette_model.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quorvel {

class Flow;
class FloatingPanel;
class ListTap;
class PanelDismisser;
class Platform;
class TipCenter;
class Timing;

// What the clipboard can take of the waiting items at once: the texts and links alone
// (they go as one text), else the first picture, video or file. The rest stays.
struct ClipboardShare {
    QList<Payload> copied;
    QList<Payload> kept;
};
ClipboardShare clipboardShare(const QList<Payload>& waiting);

// What a spoken note about the waiting items asks of the listening machinery. Exactly one
// of the two endings runs: `heard` with the final words, or `ended` when nothing is heard
// (cancelled, refused, failed, no language).
struct StackNoteListening {
    QString title;
    QString hint;
    QString finishButton;
    std::function<void(const QString& words)> heard;
    std::function<void()> ended;
};

// The Send list over the application the user is in: opening and closing it, its keys,
// and running what was chosen once it has closed. It also sends what waits on the stack.
class SendListSession : public QObject {
    Q_OBJECT
public:
    struct Services {
        Platform& platform;
        PaletteModel::Services model; // what each list's model is made with
        TipCenter& tips;
        Timing& timing;
        ListTap* listTap = nullptr; // none: the list always takes the keys itself
    };

    // Operations of other parts, connected by the application shell. One that is not
    // connected is reported in the log and does nothing.
    struct Hooks {
        // The area selector has its overlays up.
        std::function<bool()> selectorBusy;
        // The tray menu while it is open.
        std::function<QMenu*()> openMenu;
        std::function<void(const CustomAction& workflow, const QString& source, const SendChoice& choice)> runWorkflow;
        // Sends the items as one message: the note and the question go in under them.
        std::function<void(const std::optional<QString>& note, const std::optional<QString>& question,
                           const QList<Payload>& items, const SendChoice& choice,
                           const std::optional<RunningApplication>& source)>
            sendStack;
        // Empties the stack and closes its panel.
        std::function<void(bool deleteFiles)> discardStack;
        // The stack changed in place: its panel shows it again.
        std::function<void()> stackChanged;
        // Prepares and starts a listening of the dictation kind.
        std::function<void(const StackNoteListening& request)> listen;
        std::function<void()> onStateChange;
    };

    SendListSession(Flow& flow, Services services, Hooks hooks, QObject* parent = nullptr);
    ~SendListSession() override;

    // The palette action: opens the list, or closes it when it is open.
    void openSendList();
    void closePalette();
    bool isOpen() const;
    // Builds one list over no application and closes it at once, before the user needs one.
    void warmUp();
    // The model of the open list.
    std::shared_ptr<PaletteModel> model() const { return shownModel; }

    void runPaletteRow(AppAction action, bool more, std::shared_ptr<PaletteModel> model);
    void runPaletteWorkflow(const CustomAction& workflow, std::shared_ptr<PaletteModel> model);
    // True when the key was used; it is then swallowed.
    bool handlePaletteKey(quint16 keyCode, const std::optional<QString>& characters, bool shift,
                          std::shared_ptr<PaletteModel> model);
    // Sends everything waiting on the stack, after a spoken note when `voice` is set.
    void speakAboutStack(const SendChoice& choice, bool voice, const std::optional<QString>& question);

    // Where a row chosen in the list goes, by the selected stop.
    static SendChoice choiceFor(const PaletteModel& model);

private:
    FloatingPanel* makePanel(const std::shared_ptr<PaletteModel>& model,
                             const ActionPaletteView::Callbacks& callbacks) const;
    bool usesTap() const;
    void cancelMenuTracking(std::optional<AppAction> unless);
    void readPageTitle(const RunningApplication& browser);
    void sendWaiting(const std::optional<QString>& note, const std::optional<QString>& question,
                     const SendChoice& choice, const std::optional<RunningApplication>& source);

    QPointer<Flow> flow;
    Services services;
    Hooks hooks;
    std::shared_ptr<PaletteModel> shownModel;
    std::unique_ptr<PanelDismisser> dismisser;
    std::unique_ptr<QObject> keyMonitor;
};

} // namespace quorvel
