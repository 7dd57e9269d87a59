#pragma once

#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "capture/text/redactor.h"
#include "delivery/save_folder.h"
#include "delivery/selection_copy.h"
#include "flow/bar_choices.h"
#include "flow/clipboard_starter.h"
#include "flow/file_starter.h"
#include "flow/folder_save.h"
#include "flow/full_screen_starter.h"
#include "flow/listening_starter.h"
#include "flow/page_starter.h"
#include "flow/preview_step.h"
#include "flow/recording_starter.h"
#include "flow/screenshot_starter.h"
#include "flow/selection_starter.h"
#include "flow/send_list_session.h"
#include "flow/spoken_follow_up.h"
#include "flow/text_area_starter.h"
#include "flow/waiting_stack.h"
#include "flow/whole_page_starter.h"
#include "input/list_tap.h"
#include "platform/linux/on_demand_services.h"
#include "input/mic_level.h"

#include <QObject>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class ConcealedTexts;
class HoldToDictate;
class HotkeyCenter;
class MouseTrigger;
class Platform;
class Preferences;
class SendFlowHost;
class UsageNotes;

// The parts of a send built beside the flow, made once and connected to it: the area
// selector with what it captures through, the screenshot, full-screen and text starters,
// the Send list and the save folder, and the starters that take the selection, the page,
// the clipboard and files.
class SendParts : public QObject {
    Q_OBJECT
public:
    struct Services {
        Platform& platform;
        Preferences& preferences;
        AgentRegistry& registry;
        AgentTargets& targets;
        ConcealedTexts& concealedTexts;
        HotkeyCenter& hotkeys;
        UsageNotes& usage;
        // Shows the main window on its Voice page.
        std::function<void()> openVoiceSettings = {};
    };

    SendParts(SendFlowHost& host, Services services, QObject* parent = nullptr);
    ~SendParts() override;

    // Lets the side mouse button open the selector and drag its area.
    void connectMouse(MouseTrigger& trigger);
    // Lets the held or tapped dictation key start and end dictation.
    void connectDictationKey(HoldToDictate& trigger);
    // Builds one Send list before the user opens one.
    void warmUpSendList() { sendList.warmUp(); }
    // What the setup's practice watches.
    bool sendListOpen() const { return sendList.isOpen(); }
    bool selectorOpen() const { return selector.isOpen(); }
    // The one save folder, which the General page shows and changes.
    SaveFolder& folder() { return saveFolder; }

private:
    ShareableContentCache shareableContent;
    CaptureContext captureContext;
    ScreenFreeze freeze;
    RegionSelector selector;
    Redactor redactor;
    SaveFolder saveFolder;
    ScreenshotStarter screenshots;
    FullScreenStarter fullScreen;
    TextAreaStarter textFromArea;
    RecordingStarter recording;
    WholePageStarter wholePage;
    ListTap listTap;
    SendListSession sendList;
    SelectionCopier copier;
    SelectionStarter selection;
    PageStarter page;
    ClipboardStarter clipboard;
    FileStarter files;
    OnDemandVideoPlayers videoPlayers;
    PreviewStep preview;
    FolderSave folderSave;
    WaitingStack waitingStack;
    AfterCaptureBar afterBar;
    SpokenFollowUp followUp;
    MicLevel micLevel;
    ListeningStarter listening;
};

} // namespace quorvel
