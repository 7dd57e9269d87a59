#pragma once

#include "platform/accessibility.h"
#include "platform/scheduler.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quorvel {

// Takes a pasted picture back out of an agent's message box: the remove buttons around the
// box are recorded just before the paste, and later the one button that appeared since is
// pressed. Everything goes through the accessibility interface; nothing is clicked.
class AttachmentWatch {
public:
    // The remove buttons around the focused message box at one moment.
    struct Snapshot {
        qint32 pid = 0;
        AXElement container; // the element around the box that holds the attachment chips
        QList<AXElement> buttons; // in walk order
        QRectF boxFrame; // accessibility coordinates
        std::optional<QString> windowTitle;
    };

    // Lower case; a button whose label holds one of them removes something.
    static const QStringList removeWords;
    static bool isRemoveLabel(const QString& label);
    // The position in `now` of the one button that is new since the snapshot; with no
    // buttons before, the first. None unless exactly one more button is there and exactly
    // one of them is new.
    static std::optional<qsizetype> singleNewIndex(qsizetype countBefore, const QList<bool>& seenBefore);

    AttachmentWatch(Accessibility& accessibility, Scheduler& scheduler);

    // None without a focused element or a container around it. Blocks while it walks the
    // tree; safe from any thread.
    std::optional<Snapshot> snapshot(qint32 processIdentifier);
    // Presses the remove button of the one attachment that appeared since `before` and waits
    // until it is gone; `done` gets whether it went. Main thread.
    void removeNewAttachment(const Snapshot& before, std::function<void(bool)> done);

private:
    struct Found {
        AXElement box;
        QRectF boxFrame;
        AXElement container;
    };
    std::optional<Found> findContainer(const AXElement& application);
    std::optional<QList<AXElement>> removeButtons(const AXElement& container);
    QString buttonLabel(const AXElement& button);
    std::optional<QString> windowTitleOf(const AXElement& box);
    std::optional<QList<AXElement>> currentButtons(const Snapshot& before);
    std::optional<QList<AXElement>> buttonsNow(const Snapshot& before);
    std::optional<AXElement> newAttachment(const Snapshot& before);
    void waitUntilGone(const Snapshot& before, int tries, std::function<void(bool)> done);

    Accessibility& accessibility;
    Scheduler& scheduler;
};

} // namespace quorvel
