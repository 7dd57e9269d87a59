#include "flow/clipboard_starter.h"

#include "capture/clipboard_reader.h"
#include "capture/concealed_texts.h"
#include "flow/flow.h"
#include "flow/screenshot_starter.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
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
    const Pasteboard& pasteboard = platform.pasteboard();
    std::optional<Payload> payload = payloadFromPasteboard(pasteboard, &Flow::handOverFiles);
    if (!payload) {
        flow->captureCameToNothing();
        return flow->showResult(QStringLiteral("The clipboard is empty"), QStringLiteral("Copy something first."));
    }
    if (const auto* text = std::get_if<Payload::Text>(&payload->value()); text && pasteboardIsConcealed(pasteboard))
        concealed.add(text->text);
    ScreenshotStarter::nameImage(*payload,
                                 ScreenshotStarter::pictureName(std::nullopt, platform.scheduler().currentDateTime()));
    flow->deliver(*payload, frontmostOtherApp(platform.workspace()));
}

} // namespace quorvel
