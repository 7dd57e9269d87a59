#include "app/send_parts.h"

#include "app/send_flow_host.h"
#include "capture/clipboard_reader.h"
#include "capture/own_windows.h"
#include "delivery/browser_pages.h"
#include "delivery/file_chooser.h"
#include "delivery/save_folder_picker.h"
#include "delivery/window_listing.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "input/hold_to_dictate.h"
#include "input/hotkey_center.h"
#include "input/mouse_trigger.h"
#include "model/settings/preferences.h"
#include "platform/background_queue.h"
#include "platform/linux/file_manager_reveal.h"
#include "platform/platform.h"

#include <QMenu>

namespace quorvel {

namespace {

PaletteModel::Readers paletteReaders(Platform& platform)
{
    PaletteModel::Readers readers;
    readers.inBackground = [](std::function<void()> work) {
        runInBackground(QualityOfService::userInitiated, std::move(work));
    };
    readers.selectedText = [&accessibility =
                                platform.accessibility()](const std::optional<RunningApplication>& source) {
        return focusedSelectedText(accessibility, source);
    };
    readers.clipboardSummary = [&platform]() -> PaletteModel::Readers::ClipboardRead {
        std::shared_ptr<const PasteboardContents> clipboard =
            // A clipboard whose owner has not answered by then is left out of the Send list.
            platform.pasteboard().readerForOtherThread(Pasteboard::ownerAnswerBound);
        return [clipboard, &probe = platform.videoProbe()] {
            return clipboardSummary(*clipboard, probe, &Flow::handOverFiles);
        };
    };
    readers.listWindows = [&accessibility = platform.accessibility()](const RunningApplication& application) {
        return listWindows(accessibility, application);
    };
    readers.focusedWindow = [&accessibility = platform.accessibility()](const RunningApplication& application) {
        return focusedWindow(accessibility, application);
    };
    return readers;
}

void inBackground(std::function<void()> work)
{
    runInBackground(QualityOfService::userInitiated, std::move(work));
}

PageLink::BrowserPageReader browserPages(BrowserScripting& scripting)
{
    return {[&scripting](const QString& bundleIdentifier) { return canAutomate(scripting, bundleIdentifier); },
            [&scripting](const RunningApplication& browser) { return frontPage(scripting, browser); }};
}

// Runs the workflow chosen in the Send list with the list's destination.
std::function<void(const CustomAction&, const QString&, const SendChoice&)> workflowRunner(Flow& flow)
{
    return [&flow](const CustomAction& workflow, const QString& source, const SendChoice& choice) {
        flow.runWorkflow(workflow, source, choice);
    };
}

// The Send list's spoken note about the waiting items, heard through the one listening.
// Hears the words of a spoken note or comment through the one listening. `missed` says
// what a listening that heard nothing means for what waits on it.
std::function<void(const StackNoteListening&)>
spokenWordsListener(ListeningStarter& listening,
                    std::function<void(const StackNoteListening& note, ListeningMiss miss)> missed)
{
    return [&listening, missed = std::move(missed)](const StackNoteListening& note) {
        ListeningRequest request;
        request.title = note.title;
        request.hint = note.hint;
        request.doneTitle = note.finishButton;
        request.onWords = note.heard;
        request.onMissed = [note, missed](ListeningMiss miss) { missed(note, miss); };
        listening.listen(std::move(request));
    };
}

// The stack's spoken note: whatever ended it, every item stays waiting.
std::function<void(const StackNoteListening&)> stackNoteListener(ListeningStarter& listening)
{
    return spokenWordsListener(listening, [](const StackNoteListening& note, ListeningMiss) {
        if (note.ended)
            note.ended();
    });
}

// A capture's spoken comment: only the user's own cancel drops the capture; one that could
// not be heard goes on without words.
std::function<void(const StackNoteListening&)> commentListener(ListeningStarter& listening)
{
    return spokenWordsListener(listening, [](const StackNoteListening& note, ListeningMiss miss) {
        if (miss == ListeningMiss::cancelled) {
            if (note.ended)
                note.ended();
        } else if (note.heard) {
            note.heard(QString());
        }
    });
}

} // namespace

SendParts::SendParts(SendFlowHost& host, Services services, QObject* parent)
    : QObject(parent)
    , shareableContent(services.platform.screenCapture(), services.platform.scheduler())
    , captureContext{services.platform.screenCapture(),
                     shareableContent,
                     services.platform.screens(),
                     services.platform.scheduler(),
                     [&flow = host.flow()] { return flow.practising || bool(flow.practiceHandler); },
                     &notCapturedWindowIDs,
                     &host.sendTiming()}
    , freeze(captureContext)
    , selector(SelectorServices{captureContext,
                                freeze,
                                services.platform.workspace(),
                                services.platform.windowList(),
                                services.preferences,
                                services.platform.inputGrab(),
                                {},
                                [&flow = host.flow()] { return flow.routing().sendOverride.has_value(); },
                                {},
                                [&hotkeys = services.hotkeys] {
                                    if (QMenu* menu = hotkeys.openMenu())
                                        menu->close();
                                }})
    , redactor(services.platform.textRecognizer(), services.platform.scheduler(),
               [&preferences = services.preferences] { return preferences.hidePrivateDetails(); })
    , saveFolder(services.platform.defaults(), folderDialogPicker())
    , screenshots(ScreenshotServices{
          host.flow(), services.platform, services.preferences, selector, freeze, captureContext, redactor,
          host.sendTiming(), browserPages(services.platform.browserScripting()),
          [&hotkeys = services.hotkeys] { return hotkeys.openMenu() != nullptr; },
          [&platform = services.platform, &preferences = services.preferences, &registry = services.registry,
           &targets = services.targets](const SendChoice& choice, const std::optional<RunningApplication>& source) {
              return targetLabel(choice, source,
                                 LabelSources{registry, targets, platform.accessibility(), platform.defaults(),
                                              preferences.clipboardOnly(), preferences.askWhereToSend(),
                                              preferences.askInOtherAgent()});
          }})
    , fullScreen(
          FullScreenServices{host.flow(), services.platform, services.preferences, captureContext, freeze, redactor})
    , textFromArea(TextAreaServices{host.flow(), services.platform, selector, freeze, captureContext,
                                    [this](SelectorOpening opening) { screenshots.openSelector(std::move(opening)); }})
    , recording(RecordingServices{host.flow(),
                                  services.platform,
                                  services.platform.screenRecorder(),
                                  services.preferences,
                                  selector,
                                  [this](SelectorOpening opening) { screenshots.openSelector(std::move(opening)); },
                                  browserPages(services.platform.browserScripting()),
                                  [&hotkeys = services.hotkeys, &layout = services.platform.keyboardLayout()] {
                                      const QMap<AppAction, Shortcut> shortcuts = hotkeys.shortcuts();
                                      const auto found = shortcuts.constFind(AppAction::record);
                                      return found == shortcuts.constEnd() ? QString() : found->displayText(layout);
                                  },
                                  {}})
    , wholePage(WholePageServices{host.flow(),
                                  services.platform,
                                  services.platform.accessibility(),
                                  services.platform.eventPoster(),
                                  services.preferences,
                                  selector,
                                  captureContext,
                                  [this](SelectorOpening opening) { screenshots.openSelector(std::move(opening)); },
                                  browserPages(services.platform.browserScripting()),
                                  {},
                                  {},
                                  {}})
    , listTap(services.platform.inputGrab(), services.platform.screens())
    , sendList(
          host.flow(),
          SendListSession::Services{services.platform,
                                    PaletteModel::Services{services.preferences, services.platform.defaults(),
                                                           services.registry, services.targets, services.concealedTexts,
                                                           saveFolder, paletteReaders(services.platform)},
                                    host.tipCenter(), host.sendTiming(), &listTap},
          SendListSession::Hooks{[this] { return selector.isOpen(); },
                                 [&hotkeys = services.hotkeys] { return hotkeys.openMenu(); },
                                 workflowRunner(host.flow()),
                                 [this](const std::optional<QString>& words, const std::optional<QString>& text,
                                        const QList<Payload>& items, const SendChoice& choice,
                                        const std::optional<RunningApplication>& source) {
                                     waitingStack.send(words, text, items, choice, source);
                                 },
                                 [this](bool removeFiles) { waitingStack.discard(removeFiles); },
                                 [this] { waitingStack.changed(); },
                                 stackNoteListener(listening),
                                 {}})
    , copier(SelectionCopyServices{services.platform.pasteboard(), services.platform.textSelection(),
                                   services.platform.eventPoster(), services.platform.scheduler(),
                                   services.platform.workspace(), host.sendTiming()})
    , selection(host.flow(), services.platform, copier)
    , page(host.flow(), services.platform)
    , clipboard(host.flow(), services.platform, services.concealedTexts)
    , files(host.flow(), services.platform, copier, fileDialogChooser())
    , videoPlayers(services.platform.scheduler())
    , preview(PreviewStep::Services{host.flow(), services.platform, services.preferences, services.registry,
                                    services.targets, host.tipCenter(), saveFolder, videoPlayers,
                                    services.concealedTexts, inBackground})
    , folderSave(FolderSave::Services{
          host.flow(), services.platform, host.history(), host.usage(), saveFolder,
          [&platform = services.platform, &preferences = services.preferences](const QString& sound) {
              if (preferences.playSounds())
                  platform.soundPlayer().play(sound);
          },
          &revealInFileManager, inBackground})
    , waitingStack({host.flow(), services.platform, services.preferences, services.hotkeys, host.tipCenter(),
                    services.concealedTexts})
    , afterBar({host.flow(), services.platform, services.preferences, services.usage, host.tipCenter(),
                services.concealedTexts},
               {[this] { sendList.openSendList(); },
                [this](const SendChoice& choice, bool voice, const std::optional<QString>& text) {
                    sendList.speakAboutStack(choice, voice, text);
                }})
    , followUp(host.flow(), services.preferences)
    , listening(ListeningServices{host.flow(),
                                  services.platform,
                                  services.preferences,
                                  micLevel,
                                  [this](bool discard) { recording.stopRecording(discard); },
                                  services.openVoiceSettings,
                                  {},
                                  {},
                                  {},
                                  {},
                                  {}})
{
    Flow& flow = host.flow();
    Starters starters;
    screenshots.connectTo(starters);
    fullScreen.connectTo(starters);
    textFromArea.connectTo(starters);
    recording.connectTo(starters);
    wholePage.connectTo(starters);
    selection.connectTo(starters);
    page.connectTo(starters);
    clipboard.connectTo(starters);
    files.connectTo(starters);
    listening.connectTo(starters);
    starters.openSendList = [this] { sendList.openSendList(); };
    flow.setStarters(std::move(starters));
    waitingStack.speakAboutStack = [this](const SendChoice& choice, bool voice, const std::optional<QString>& text) {
        sendList.speakAboutStack(choice, voice, text);
    };
    RouteSteps& steps = flow.routeSteps();
    steps.pushOnStack = [this](const Payload& payload) { waitingStack.push(payload); };
    steps.showAfterCaptureBar = [this](const Payload& payload, std::shared_ptr<PaletteModel> model,
                                       const RouteSteps::Source& source) {
        afterBar.show(payload, std::move(model), source, std::nullopt);
    };
    followUp.setListen(commentListener(listening));
    steps.askFollowUp = [this](const Payload& payload, const RouteSteps::Source& source, bool stacking) {
        followUp.ask(payload, source, stacking);
    };
    flow.setPickerSources({&saveFolder, &services.concealedTexts, [&platform = services.platform] {
                               return chatTabTargets(platform.browserScripting(),
                                                     platform.workspace().runningApplications());
                           }});
}

SendParts::~SendParts() = default;

void SendParts::connectMouse(MouseTrigger& trigger)
{
    trigger.hooks.selectorIsOpen = [this] { return selector.isOpen(); };
    trigger.hooks.beginDrag = [this](QPointF point) { selector.beginDrag(point); };
    trigger.hooks.continueDrag = [this](QPointF point) { selector.continueDrag(point); };
    trigger.hooks.endDrag = [this] { selector.endDrag(); };
}

void SendParts::connectDictationKey(HoldToDictate& trigger)
{
    trigger.hooks.startHoldDictation = [this] { listening.startHoldDictation(); };
    trigger.hooks.startTapDictation = [this] { listening.startTapDictation(); };
    trigger.hooks.stopHoldDictation = [this] { listening.releaseHeldKey(); };
}

} // namespace quorvel
