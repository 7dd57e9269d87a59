#pragma once

#include "model/payloads/payload.h"
#include "platform/pasteboard.h"
#include "platform/video_probe.h"

#include <QUrl>
#include <functional>
#include <optional>

namespace quorvel {

// How the send flow hands over one file: a movie as a video, anything else as a file.
using FileHandOver = std::function<Payload(const QUrl& file)>;

// What the clipboard holds as a payload, first match wins: files, a picture, a text or a
// web address; nothing when it holds none of these. Reads only through `pasteboard`, so it
// may run on the thread that reader belongs to.
std::optional<Payload> payloadFromPasteboard(const PasteboardContents& pasteboard, const FileHandOver& handOverFile);

// One line about the clipboard for the Send list; a private clipboard or text is hidden.
// Reads only through `pasteboard`, so it may run on the thread that reader belongs to.
std::optional<QString> clipboardSummary(const PasteboardContents& pasteboard, const VideoProbe& videoProbe,
                                        const FileHandOver& handOverFile);

// Whether the program that copied marked the clipboard as private (a password manager).
bool pasteboardIsConcealed(const PasteboardContents& pasteboard);

// A trimmed text as a payload: a link when it is one web address alone, else a text.
Payload payloadFromText(const QString& trimmed);

// The title of a link whose address names what it shows; nothing for most addresses.
std::optional<QString> linkTitle(const QUrl& url);

// "W × H px" of a picture, with its byte count after a comma when asked; nothing when the
// bytes are no picture.
std::optional<QString> imageSummary(const QByteArray& bytes, bool withByteCount);

} // namespace quorvel
