#include "delivery/attachment_watch.h"

#include "delivery/ax_readers.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <chrono>
#include <cmath>

namespace quorvel {

using namespace std::chrono_literals;

// Taking pictures back out of another application's box.
Q_LOGGING_CATEGORY(logMove, "app.quorvel.move")

namespace {

// How far the climb from the box may reach: the chips sit close around it.
constexpr qreal tallerBy = 320;
constexpr qreal widerBy = 240;
constexpr qreal aboveBy = 300;
constexpr qreal belowBy = 140;
constexpr int mostClimbs = 10;
constexpr int mostVisited = 1500;
constexpr auto walkLimit = 250ms;
constexpr int goneTries = 10;
constexpr auto goneInterval = 80ms;

bool closeAround(const QRectF& parent, const QRectF& box)
{
    return parent.height() <= box.height() + tallerBy && parent.width() <= box.width() + widerBy &&
        parent.top() >= box.top() - aboveBy && parent.bottom() <= box.bottom() + belowBy;
}

} // namespace

const QStringList AttachmentWatch::removeWords = {
    QStringLiteral("remove"),  QStringLiteral("delete"),    QStringLiteral("discard"),  QStringLiteral("usuń"),
    QStringLiteral("usun"),    QStringLiteral("entfernen"), QStringLiteral("löschen"),  QStringLiteral("supprimer"),
    QStringLiteral("retirer"), QStringLiteral("eliminar"),  QStringLiteral("quitar"),   QStringLiteral("rimuovi"),
    QStringLiteral("elimina"), QStringLiteral("remover"),   QStringLiteral("excluir"),  QStringLiteral("verwijderen"),
    QStringLiteral("удалить"), QStringLiteral("убрать"),    QStringLiteral("видалити"),
};

bool AttachmentWatch::isRemoveLabel(const QString& label)
{
    const QString lower = label.toLower();
    for (const QString& word : removeWords)
        if (lower.contains(word))
            return true;
    return false;
}

std::optional<qsizetype> AttachmentWatch::singleNewIndex(qsizetype countBefore, const QList<bool>& seenBefore)
{
    if (seenBefore.size() != countBefore + 1)
        return std::nullopt;
    if (countBefore == 0)
        return 0;
    std::optional<qsizetype> found;
    for (qsizetype index = 0; index < seenBefore.size(); ++index) {
        if (seenBefore[index])
            continue;
        if (found)
            return std::nullopt;
        found = index;
    }
    return found;
}

AttachmentWatch::AttachmentWatch(Accessibility& accessibility, Scheduler& scheduler)
    : accessibility(accessibility)
    , scheduler(scheduler)
{
}

std::optional<AttachmentWatch::Found> AttachmentWatch::findContainer(const AXElement& application)
{
    const auto box = axElementAttribute(accessibility, application, QStringLiteral("AXFocusedUIElement"));
    const auto boxFrame = box ? axFrame(accessibility, *box) : std::nullopt;
    if (!box || !boxFrame)
        return std::nullopt;
    AXElement current = *box;
    for (int climb = 0; climb < mostClimbs; ++climb) {
        const auto parent = axElementAttribute(accessibility, current, QStringLiteral("AXParent"));
        const auto parentFrame = parent ? axFrame(accessibility, *parent) : std::nullopt;
        if (!parentFrame || !closeAround(*parentFrame, *boxFrame))
            break;
        current = *parent;
    }
    if (current == *box)
        return std::nullopt;
    return Found{*box, *boxFrame, current};
}

QString AttachmentWatch::buttonLabel(const AXElement& button)
{
    QStringList parts;
    for (const char* name : {"AXTitle", "AXDescription", "AXHelp"})
        if (const auto text = axStringAttribute(accessibility, button, QString::fromLatin1(name)))
            parts.append(*text);
    return parts.join(QLatin1Char(' '));
}

std::optional<QList<AXElement>> AttachmentWatch::removeButtons(const AXElement& container)
{
    if (!axStringAttribute(accessibility, container, QStringLiteral("AXRole")))
        return std::nullopt;
    QList<AXElement> buttons;
    QList<AXElement> stack{container};
    QElapsedTimer elapsed;
    elapsed.start();
    for (int visited = 0; !stack.isEmpty() && visited < mostVisited && elapsed.elapsed() < walkLimit.count();
         ++visited) {
        const AXElement element = stack.takeLast();
        if (axStringAttribute(accessibility, element, QStringLiteral("AXRole")) == QStringLiteral("AXButton")) {
            // A button's own parts are never walked.
            if (isRemoveLabel(buttonLabel(element)))
                buttons.append(element);
            continue;
        }
        if (const auto children = axElementsAttribute(accessibility, element, QStringLiteral("AXChildren")))
            stack.append(*children);
    }
    return buttons;
}

std::optional<QString> AttachmentWatch::windowTitleOf(const AXElement& box)
{
    const auto window = axElementAttribute(accessibility, box, QStringLiteral("AXWindow"));
    return window ? axStringAttribute(accessibility, *window, QStringLiteral("AXTitle")) : std::nullopt;
}

std::optional<AttachmentWatch::Snapshot> AttachmentWatch::snapshot(qint32 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, 200ms);
    const auto found = findContainer(application);
    if (!found)
        return std::nullopt;
    return Snapshot{processIdentifier, found->container, removeButtons(found->container).value_or(QList<AXElement>()),
                    found->boxFrame, windowTitleOf(found->box)};
}

std::optional<QList<AXElement>> AttachmentWatch::currentButtons(const Snapshot& before)
{
    // The agent may have made the container anew: it counts only at the same box in the
    // same window.
    const AXElement application = accessibility.applicationElement(before.pid);
    Accessibility::setMessagingTimeout(application, 300ms);
    const auto found = findContainer(application);
    if (!found)
        return std::nullopt;
    const QRectF& now = found->boxFrame;
    const QRectF& then = before.boxFrame;
    if (std::abs(now.left() - then.left()) >= 3 || std::abs(now.bottom() - then.bottom()) >= 3 ||
        std::abs(now.width() - then.width()) >= 3)
        return std::nullopt;
    if (windowTitleOf(found->box) != before.windowTitle)
        return std::nullopt;
    return removeButtons(found->container);
}

std::optional<QList<AXElement>> AttachmentWatch::buttonsNow(const Snapshot& before)
{
    if (auto stored = removeButtons(before.container))
        return stored;
    return currentButtons(before);
}

std::optional<AXElement> AttachmentWatch::newAttachment(const Snapshot& before)
{
    const auto now = buttonsNow(before);
    if (!now)
        return std::nullopt;
    QList<bool> seen;
    for (const AXElement& button : *now)
        seen.append(before.buttons.contains(button));
    if (const auto index = singleNewIndex(before.buttons.size(), seen))
        return now->at(*index);
    qCInfo(logMove, "no single new attachment: %lld before, %lld now", qlonglong(before.buttons.size()),
           qlonglong(now->size()));
    return std::nullopt;
}

void AttachmentWatch::removeNewAttachment(const Snapshot& before, std::function<void(bool)> done)
{
    const AXElement application = accessibility.applicationElement(before.pid);
    Accessibility::setMessagingTimeout(application, 300ms);
    accessibility.setAttribute(application, QStringLiteral("AXManualAccessibility"), true);
    const auto button = newAttachment(before);
    if (!button || !accessibility.performAction(*button, QStringLiteral("AXPress")))
        return done(false);
    scheduler.after(goneInterval, [this, before, done = std::move(done)]() mutable {
        waitUntilGone(before, goneTries, std::move(done));
    });
}

void AttachmentWatch::waitUntilGone(const Snapshot& before, int tries, std::function<void(bool)> done)
{
    const auto now = buttonsNow(before);
    if (now && now->size() == before.buttons.size())
        return done(true);
    if (tries - 1 <= 0)
        return done(false);
    scheduler.after(goneInterval, [this, before, tries, done = std::move(done)]() mutable {
        waitUntilGone(before, tries - 1, std::move(done));
    });
}

} // namespace quorvel
