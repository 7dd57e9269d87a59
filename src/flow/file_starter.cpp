#include "flow/file_starter.h"

#include "delivery/browser_pages.h"
#include "delivery/selection_copy.h"
#include "flow/flow.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "model/localized_text.h"
#include "platform/platform.h"

namespace quorvel {

FileStarter::FileStarter(Flow& flow, Platform& platform, SelectionCopier& copier, FileChooser chooser, QObject* parent)
    : QObject(parent)
    , flow(&flow)
    , platform(platform)
    , copier(copier)
    , chooser(std::move(chooser))
{
}

void FileStarter::connectTo(Starters& starters)
{
    starters.takeFiles = [self = QPointer<FileStarter>(this)] {
        if (self)
            self->takeFiles();
    };
}

Payload FileStarter::filesPayload(const QList<QUrl>& files)
{
    if (files.size() == 1)
        return Flow::handOverFiles(files.first());
    return Payload::Files{files};
}

void FileStarter::takeFiles()
{
    if (chooserOpen || !flow)
        return;
    const Source source = frontmostOtherApp(platform.workspace());
    if (source && isFileManager(*source) && platform.accessibility().isProcessTrusted()) {
        copier.copySelection([self = QPointer<FileStarter>(this), source](QList<QUrl> files) {
            if (self)
                self->handleFileManagerSelection(files, source);
        });
        return;
    }
    showFileChooser(source);
}

void FileStarter::handleFileManagerSelection(const QList<QUrl>& files, const Source& source)
{
    if (!flow)
        return;
    if (files.isEmpty())
        return showFileChooser(source);
    flow->deliver(filesPayload(files), source);
}

void FileStarter::showFileChooser(const Source& source)
{
    if (chooserOpen || !flow)
        return;
    chooserOpen = true;
    const FileChooserRequest request{localizedText(QStringLiteral("Choose files or a video to hand to your agent")),
                                     localizedText(QStringLiteral("Choose"))};
    chooser(request, [self = QPointer<FileStarter>(this), source](QList<QUrl> files) {
        if (self)
            self->handleChosenFiles(files, source);
    });
}

void FileStarter::handleChosenFiles(const QList<QUrl>& files, const Source& source)
{
    chooserOpen = false;
    if (!flow)
        return;
    if (!files.isEmpty())
        return flow->deliver(filesPayload(files), source);
    // Cancelled: the user is back where they were.
    if (source && !source->isTerminated)
        platform.workspace().activate(*source);
}

} // namespace quorvel
