#pragma once

#include "capture/capture_error.h"
#include "model/payloads/page_link.h"
#include "model/payloads/payload.h"
#include "model/send_choice.h"
#include "platform/screens.h"
#include "platform/workspace.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AreaTextReadAhead;
struct CaptureContext;
class Flow;
class KeptEngines;
class Platform;
class Preferences;
class Redactor;
class RegionSelector;
class ScreenFreeze;
struct Starters;
class Timing;

// What the starter works with; all of it outlives the starter.
struct ScreenshotServices {
    Flow& flow;
    Platform& platform;
    Preferences& preferences;
    RegionSelector& selector;
    ScreenFreeze& freeze;
    const CaptureContext& capture;
    Redactor& redactor;
    Timing& timing;
    PageLink::BrowserPageReader browsers;
    // Whether the application's own tray menu is open now.
    std::function<bool()> ownMenuOpen;
    // Where the send will go, for the selector's hint line; runs off the main thread.
    std::function<std::optional<QString>(const SendChoice&, const std::optional<RunningApplication>&)> targetLabel;
};

// The modifier keys the user released the selection with, copied the moment the selector
// finished: the next selection clears the selector's own.
struct ReleaseFlags {
    bool shift = false; // mark the picture up first
    bool control = false; // copy only
    bool flipsSend = false; // the other send mode for this capture

    bool operator==(const ReleaseFlags&) const = default;
};

// How the area selector opens for one starter.
struct SelectorOpening {
    std::function<void(std::optional<QRectF>, std::optional<ScreenInfo>)> finish;
    std::function<void(quint32 number, QRectF frame)> onWindow; // unset: no window picking
    std::function<void(QRectF, ScreenInfo)> followSelection; // hears the area while it is dragged
    bool markupHint = false;
    bool soundPicker = false;
    std::optional<QString> dragPrompt;
    // Open over any menu that is open (the rules below); else at once.
    bool overMenus = true;
    bool windowMode = false;
};

// Starts the area, window and marked-up screenshots: refuses when it cannot work, opens the
// selector so that an open menu stays visible, and takes, names and covers the picture the
// user chose before it goes on to the markup step or the routing. Main thread.
class ScreenshotStarter final : public QObject {
    Q_OBJECT
public:
    explicit ScreenshotStarter(ScreenshotServices services, QObject* parent = nullptr);
    ~ScreenshotStarter() override;

    // Makes it the flow's starter of every screenshot action.
    void connectTo(Starters& starters);

    void start(bool window, bool markup);

    // Prepares the shared selector and opens it, by the first rule that applies: over the
    // application's own open menu, over another application's open menu, passively for an
    // application with no taskbar presence, after freezing the screens when a menu is open,
    // or at once. Other capture starters open it the same way.
    void openSelector(SelectorOpening opening);

    // The picture's name: "Quorvel", the source's safe name when it has one, and the date.
    static QString pictureName(const std::optional<QString>& sourceName, const QDateTime& date);
    // Gives an image payload that name; other payloads stay as they are.
    static void nameImage(Payload& payload, const QString& name);

private:
    struct Shot {
        bool markup = false;
        std::optional<RunningApplication> source;
        std::shared_ptr<PageLink::Pending> pending;
        // Set at the release: the engines that read ahead, kept until the picture is covered.
        std::shared_ptr<KeptEngines> engines;
    };

    // Reads the lines of the area being dragged for its covering, when pictures are covered.
    void readAheadForCovering(SelectorOpening& opening);
    // Stops reading ahead; the shot as taken at the release, holding the engines that read.
    Shot released(const Shot& shot);

    void captureChosenArea(const Shot& shot, std::optional<QRectF> area, std::optional<ScreenInfo> screen);
    void captureChosenWindow(const Shot& shot, quint32 number);
    ReleaseFlags takeReleaseFlags() const;
    // Covers the named picture when asked to, then hands it on.
    // The picture of the area or the window, or why there is none, back on the main thread.
    void captured(const Shot& shot, ReleaseFlags flags, const QString& name, CaptureResult<Payload> result);
    void cover(const Shot& shot, ReleaseFlags flags, Payload payload);
    void handleScreenshot(const Shot& shot, ReleaseFlags flags, const Payload& payload);
    bool menuOpen() const;

    ScreenshotServices services;
    QPointer<Flow> flow;
    // Reads the area while the user drags it; one per selection.
    std::unique_ptr<AreaTextReadAhead> readAhead;
    // From the opening of a selection to its release.
    std::shared_ptr<KeptEngines> keptEngines;
};

} // namespace quorvel
