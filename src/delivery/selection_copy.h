#pragma once

#include "model/timing_trace.h"
#include "platform/event_poster.h"
#include "platform/pasteboard.h"
#include "platform/scheduler.h"
#include "platform/text_selection.h"
#include "platform/workspace.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// What the copier works with; all outlive it.
struct SelectionCopyServices {
    Pasteboard& pasteboard; // the desktop's clipboard
    TextSelection& selection;
    EventPoster& eventPoster;
    Scheduler& scheduler;
    const Workspace& workspace;
    Timing& timing;
};

// Takes what the user has selected in the application in front. Text comes from the
// desktop's selection when that application holds it, which presses nothing and leaves the
// clipboard alone; otherwise the application is asked to copy (Ctrl+C, Ctrl+Shift+C in a
// terminal), the copy is read and the user's clipboard is put back as it was. Main thread.
class SelectionCopier {
public:
    explicit SelectionCopier(SelectionCopyServices services);
    ~SelectionCopier();
    SelectionCopier(const SelectionCopier&) = delete;
    SelectionCopier& operator=(const SelectionCopier&) = delete;

    // Both return at once and call `completion` later, once, on the main thread.
    // The selected files (empty when the copy held no local files).
    void copySelection(std::function<void(QList<QUrl>)> completion);
    // The text; when none came, whether the application holding the selection stayed silent.
    void copySelectedText(std::function<void(SelectionReading)> completion);

private:
    struct Copy;

    void start(const std::shared_ptr<Copy>& copy);
    void waitKeysThenCopy(const std::shared_ptr<Copy>& copy, int tries);
    void pressCopy(const std::shared_ptr<Copy>& copy);
    void waitForCopy(const std::shared_ptr<Copy>& copy, int tries);
    void finish(const std::shared_ptr<Copy>& copy);
    void watchForLateCopy(const std::shared_ptr<Copy>& copy, int tries);
    void restore(const Copy& copy);

    SelectionCopyServices services;
    // Lets pending steps know whether the copier still exists.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The local files of a "text/uri-list" content, in order; empty when it names anything else.
QList<QUrl> fileUrlsOf(const QByteArray& uriList);

} // namespace quorvel
