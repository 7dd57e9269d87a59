#pragma once

#include "delivery/file_chooser.h"
#include "model/payloads/payload.h"
#include "platform/workspace.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace quorvel {

class Flow;
class Platform;
class SelectionCopier;
struct Starters;

// Sends files or a video: the files selected in the file manager in front, else the ones
// the user picks in the file chooser. One chooser at a time: while it is open, every
// further file action does nothing, whichever way it came. Main thread.
class FileStarter final : public QObject {
    Q_OBJECT
public:
    FileStarter(Flow& flow, Platform& platform, SelectionCopier& copier, FileChooser chooser,
                QObject* parent = nullptr);

    // Makes it the flow's starter of the file action.
    void connectTo(Starters& starters);

    void takeFiles();
    // Opens the chooser for files to send from `source`; does nothing while it is open.
    void showFileChooser(const std::optional<RunningApplication>& source);
    bool isChooserOpen() const { return chooserOpen; }

    // One file as the flow hands it over, several as one files payload in their order.
    static Payload filesPayload(const QList<QUrl>& files);

private:
    using Source = std::optional<RunningApplication>;

    void handleFileManagerSelection(const QList<QUrl>& files, const Source& source);
    void handleChosenFiles(const QList<QUrl>& files, const Source& source);

    QPointer<Flow> flow;
    Platform& platform;
    SelectionCopier& copier;
    FileChooser chooser;
    bool chooserOpen = false;
};

} // namespace quorvel
