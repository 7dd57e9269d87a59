#include "platform/screen_capture.h"

#include "platform/window_list.h"

#include <algorithm>

namespace quorvel {

ShareableContent shareableContentOf(QList<ShareableDisplay> displays, const WindowList& windowList)
{
    ShareableContent content;
    content.displays = std::move(displays);
    for (const WindowInfo& window : windowList.windows({.onScreenOnly = true, .excludeDesktopElements = false})) {
        content.windows.append(
            {window.number, window.bounds, window.ownerPid, window.ownerName, window.layer, window.title});
        if (!window.ownerPid)
            continue;
        const bool known =
            std::any_of(content.applications.cbegin(), content.applications.cend(),
                        [&](const ShareableApplication& app) { return app.processID == *window.ownerPid; });
        if (!known)
            content.applications.append({*window.ownerPid, window.ownerName});
    }
    return content;
}

quint32 displayNumberOf(const QString& screenName)
{
    if (screenName.isEmpty())
        return 0;
    // FNV-1a: stable across runs and processes, unlike Qt's seeded hashes.
    quint32 hash = 2166136261u;
    for (const char byte : screenName.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash == 0 ? 1 : hash;
}

QImage cutAndScale(const QImage& picture, const QRect& sourcePixels, QSize outputSize)
{
    const QRect inside = sourcePixels.intersected(picture.rect());
    if (inside.isEmpty() || outputSize.isEmpty())
        return {};
    if (inside == picture.rect() && picture.size() == outputSize)
        return picture;
    const QImage cut = picture.copy(inside);
    if (cut.size() == outputSize)
        return cut;
    return cut.scaled(outputSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace quorvel
