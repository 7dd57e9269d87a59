#include "delivery/selection_copy.h"

#include "delivery/key_strokes.h"
#include "model/agents/agent_target.h"
#include "platform/key_codes.h"

#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

constexpr int keysUpTriesBeforeCopying = 40;
constexpr int copyTries = 15;
// An application may answer the copy after the looks have ended; its copy would then
// replace the user's clipboard for good, so the clipboard is watched this much longer.
constexpr int lateCopyTries = 20;
constexpr auto lateCopyInterval = 50ms;

} // namespace

struct SelectionCopier::Copy {
    Pasteboard::Contents saved;
    qint64 startCount = 0;
    bool fromTerminal = false;
    // Reads the copied contents into the result.
    std::function<void(const Pasteboard&)> read;
    // Called with the result read, or with none.
    std::function<void(bool copied)> done;
};

QList<QUrl> fileUrlsOf(const QByteArray& uriList)
{
    QList<QUrl> urls;
    for (const QByteArray& line : uriList.split('\n')) {
        const QByteArray entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(entry);
        if (!url.isLocalFile())
            return {};
        urls.append(url);
    }
    return urls;
}

SelectionCopier::SelectionCopier(SelectionCopyServices services)
    : services(std::move(services))
{
}

SelectionCopier::~SelectionCopier() = default;

void SelectionCopier::copySelection(std::function<void(QList<QUrl>)> completion)
{
    auto copy = std::make_shared<Copy>();
    auto urls = std::make_shared<QList<QUrl>>();
    copy->read = [urls](const Pasteboard& pasteboard) {
        if (const auto list = pasteboard.data(Pasteboard::fileListType))
            *urls = fileUrlsOf(*list);
    };
    copy->done = [urls, completion = std::move(completion)](bool) { completion(*urls); };
    start(copy);
}

void SelectionCopier::copySelectedText(std::function<void(SelectionReading)> completion)
{
    const auto front = services.workspace.frontmostApplication();
    // The desktop's selection is read first: nothing is pressed and the clipboard stays.
    const SelectionReading selected =
        front ? services.selection.selectedText(front->processIdentifier) : SelectionReading{};
    if (selected.text) {
        services.scheduler.after(0ms, [completion = std::move(completion), selected] { completion(selected); });
        return;
    }
    auto copy = std::make_shared<Copy>();
    auto text = std::make_shared<std::optional<QString>>();
    copy->read = [text](const Pasteboard& pasteboard) { *text = pasteboard.string(); };
    // An application that kept its selection to itself and then copied nothing did not
    // answer: that is not an empty selection.
    copy->done = [text, silent = selected.ownerSilent, completion = std::move(completion)](bool copied) {
        const std::optional<QString> taken = copied ? *text : std::nullopt;
        completion({taken, !taken && silent});
    };
    start(copy);
}

void SelectionCopier::start(const std::shared_ptr<Copy>& copy)
{
    Pasteboard& pasteboard = services.pasteboard;
    for (const QString& type : pasteboard.types())
        if (const auto bytes = pasteboard.data(type))
            copy->saved.append({type, *bytes});
    copy->startCount = pasteboard.changeCount();
    const auto front = services.workspace.frontmostApplication();
    copy->fromTerminal = front && AgentTarget::isTerminalID(front->bundleIdentifier);
    if (services.eventPoster.heldModifierFlags() & keyFlag::modifiers) {
        // The copy chord pressed with other keys held would be another shortcut.
        services.scheduler.after(40ms, [this, copy, engine = std::weak_ptr<bool>(alive)] {
            if (engine.lock())
                waitKeysThenCopy(copy, keysUpTriesBeforeCopying);
        });
        return;
    }
    pressCopy(copy);
}

void SelectionCopier::waitKeysThenCopy(const std::shared_ptr<Copy>& copy, int tries)
{
    const quint64 held = services.eventPoster.heldModifierFlags() & keyFlag::modifiers;
    const int left = tries - 1;
    if (!held)
        return pressCopy(copy);
    if (left <= 0) {
        // Still held after the wait: pressing now would reach the application as another
        // shortcut, so nothing is copied and the clipboard stays as it was.
        return copy->done(false);
    }
    if (left == 12)
        services.timing.markHeld(held);
    services.scheduler.after(40ms, [this, copy, left, engine = std::weak_ptr<bool>(alive)] {
        if (engine.lock())
            waitKeysThenCopy(copy, left);
    });
}

void SelectionCopier::pressCopy(const std::shared_ptr<Copy>& copy)
{
    const Chord chord = copyChord(copy->fromTerminal);
    postKeyStroke(services.eventPoster, chord.keyCode, chord.flags);
    if (services.pasteboard.changeCount() != copy->startCount)
        return finish(copy);
    services.scheduler.after(30ms, [this, copy, engine = std::weak_ptr<bool>(alive)] {
        if (engine.lock())
            waitForCopy(copy, copyTries);
    });
}

void SelectionCopier::waitForCopy(const std::shared_ptr<Copy>& copy, int tries)
{
    if (services.pasteboard.changeCount() != copy->startCount || tries - 1 <= 0)
        return finish(copy);
    services.scheduler.after(30ms, [this, copy, tries, engine = std::weak_ptr<bool>(alive)] {
        if (engine.lock())
            waitForCopy(copy, tries - 1);
    });
}

void SelectionCopier::finish(const std::shared_ptr<Copy>& copy)
{
    if (services.pasteboard.changeCount() == copy->startCount) {
        copy->done(false);
        services.scheduler.after(lateCopyInterval, [this, copy, engine = std::weak_ptr<bool>(alive)] {
            if (engine.lock())
                watchForLateCopy(copy, lateCopyTries);
        });
        return;
    }
    // Read before the user's contents go back, so the old clipboard never passes for the
    // selection.
    copy->read(services.pasteboard);
    restore(*copy);
    copy->done(true);
}

void SelectionCopier::watchForLateCopy(const std::shared_ptr<Copy>& copy, int tries)
{
    if (services.pasteboard.changeCount() != copy->startCount)
        return restore(*copy);
    if (tries - 1 <= 0)
        return;
    services.scheduler.after(lateCopyInterval, [this, copy, tries, engine = std::weak_ptr<bool>(alive)] {
        if (engine.lock())
            watchForLateCopy(copy, tries - 1);
    });
}

void SelectionCopier::restore(const Copy& copy)
{
    services.pasteboard.clearContents();
    if (!copy.saved.isEmpty())
        services.pasteboard.write(copy.saved);
}

} // namespace quorvel
