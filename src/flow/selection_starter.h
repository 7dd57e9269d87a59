#pragma once

#include "platform/browser_scripting.h"
#include "platform/text_selection.h"
#include "platform/workspace.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace quorvel {

class Flow;
class Platform;
class SelectionCopier;
struct Starters;

// Sends the text selected in the application in front, and with the link the title and
// address of the browser page it came from. The text is read through the accessibility
// interface, else taken by the copier (the desktop's selection, else a copy with the
// clipboard put back). Holds no state. Main thread.
class SelectionStarter final : public QObject {
    Q_OBJECT
public:
    SelectionStarter(Flow& flow, Platform& platform, SelectionCopier& copier, QObject* parent = nullptr);

    // Makes it the flow's starter of the selection actions.
    void connectTo(Starters& starters);

    void takeSelection(bool withLink);

    // The selection in curly quotes, a blank line, the page's title and its address.
    static QString quotedSelection(const QString& selection, const QString& title, const QString& url);

private:
    using Source = std::optional<RunningApplication>;

    void handleSelection(const SelectionReading& reading, const Source& source, bool withLink);
    void quoteWithPage(const BrowserReader::Result& page, const QString& selection, const Source& source);

    QPointer<Flow> flow;
    Platform& platform;
    SelectionCopier& copier;
};

} // namespace quorvel
