#include "flow/clipboard_starter.h"

#include "capture/clipboard_reader.h"
#include "capture/concealed_texts.h"
#include "flow/flow.h"
#include "flow/screenshot_starter.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/platform.h"

namespace quorvel {

ClipboardStarter::ClipboardStarter(Flow& flow, Platform& platform, ConcealedTexts& concealed, QObject* parent)
    : QObject(parent)
    , flow(&flow)
    , platform(platform)
    , concealed(concealed)
{
}

void ClipboardStarter::connectTo(Starters& starters)
{
    starters.takeClipboard = [self = QPointer<ClipboardStarter>(this)] {
        if (self)
            self->takeClipboard();
    };
}

void ClipboardStarter::takeClipboard()
{
    if (!flow)
        return;
    // The application holding the clipboard answers over its own time; the main thread does
    // not wait for it, and waits no longer than the Send list does. The guard is made here
    // and only read back on the main thread.
    std::shared_ptr<const PasteboardContents> clipboard =
        platform.pasteboard().readerForOtherThread(Pasteboard::ownerAnswerBound);
    runInBackground(QualityOfService::userInitiated, [clipboard, self = QPointer<ClipboardStarter>(this)] {
        Taken taken{payloadFromPasteboard(*clipboard, &Flow::handOverFiles), false, clipboard->ownerDidNotAnswer()};
        if (taken.payload && std::holds_alternative<Payload::Text>(taken.payload->value()))
            taken.concealed = pasteboardIsConcealed(*clipboard);
        performOnMainRunLoop([self, taken = std::move(taken)] {
            if (self)
                self->send(taken);
        });
    });
}

void ClipboardStarter::send(const Taken& taken)
{
    if (!flow)
        return;
    if (!taken.payload) {
        flow->captureCameToNothing();
        if (taken.ownerSilent)
            return flow->showResult(
                QStringLiteral("No answer from the clipboard"),
                QStringLiteral("The app that holds the clipboard didn't answer. Copy again, then try once more."));
        return flow->showResult(QStringLiteral("The clipboard is empty"), QStringLiteral("Copy something first."));
    }
    Payload payload = *taken.payload;
    if (const auto* text = std::get_if<Payload::Text>(&payload.value()); text && taken.concealed)
        concealed.add(text->text);
    ScreenshotStarter::nameImage(payload,
                                 ScreenshotStarter::pictureName(std::nullopt, platform.scheduler().currentDateTime()));
    flow->deliver(payload, frontmostOtherApp(platform.workspace()));
}

} // namespace quorvel
