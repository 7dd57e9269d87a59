#include "flow/selection_starter.h"

#include "delivery/browser_pages.h"
#include "delivery/selection_copy.h"
#include "flow/flow.h"
#include "flow/page_starter.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "model/localized_text.h"
#include "platform/platform.h"

namespace quorvel {

SelectionStarter::SelectionStarter(Flow& flow, Platform& platform, SelectionCopier& copier, QObject* parent)
    : QObject(parent)
    , flow(&flow)
    , platform(platform)
    , copier(copier)
{
}

void SelectionStarter::connectTo(Starters& starters)
{
    starters.takeSelection = [self = QPointer<SelectionStarter>(this)](bool withLink) {
        if (self)
            self->takeSelection(withLink);
    };
}

QString SelectionStarter::quotedSelection(const QString& selection, const QString& title, const QString& url)
{
    return QStringLiteral("\u201C%1\u201D\n\n%2\n%3").arg(selection, title, url);
}

void SelectionStarter::takeSelection(bool withLink)
{
    if (!flow)
        return;
    const Source source = frontmostOtherApp(platform.workspace());
    if (!source) {
        flow->captureCameToNothing();
        return flow->showResult(QStringLiteral("Nothing selected"),
                                QStringLiteral("Select some text in another app first."));
    }
    Accessibility& accessibility = platform.accessibility();
    if (!accessibility.isProcessTrusted()) {
        flow->captureCameToNothing();
        return flow->showPermissionPanel(PermissionPanel::accessibilityForSelection);
    }
    if (const auto text = focusedSelectedText(accessibility, source))
        return handleSelection({text, false}, source, withLink);
    copier.copySelectedText([self = QPointer<SelectionStarter>(this), source, withLink](const SelectionReading& read) {
        if (self)
            self->handleSelection(read, source, withLink);
    });
}

void SelectionStarter::handleSelection(const SelectionReading& reading, const Source& source, bool withLink)
{
    if (!flow)
        return;
    const QString trimmed = reading.text.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) {
        const QString appName = source && !source->localizedName.isEmpty() ? source->localizedName
                                                                           : localizedText(QStringLiteral("that app"));
        flow->captureCameToNothing();
        if (reading.ownerSilent)
            return flow->showResult(
                localizedFormat(QStringLiteral("No answer from %@"), {appName}),
                QStringLiteral("It didn't hand over the selected text. Try again once it responds."));
        return flow->showResult(QStringLiteral("Nothing selected"),
                                localizedFormat(QStringLiteral("Select some text in %@ first."), {appName}));
    }
    BrowserScripting& scripting = platform.browserScripting();
    if (withLink && source && isReadableBrowser(scripting, *source))
        return readFrontPage(scripting, *source, this, [this, trimmed, source](const BrowserReader::Result& page) {
            quoteWithPage(page, trimmed, source);
        });
    flow->deliver(Payload::Text{trimmed}, source);
}

void SelectionStarter::quoteWithPage(const BrowserReader::Result& page, const QString& selection, const Source& source)
{
    if (!flow)
        return;
    // A page that cannot be read leaves the selection to go alone, without a word.
    const QString text = page.kind() == BrowserReader::Result::Kind::page
        ? quotedSelection(selection, page.title(), page.url())
        : selection;
    flow->deliver(Payload::Text{text}, source);
}

} // namespace quorvel
