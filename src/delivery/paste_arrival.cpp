#include "delivery/paste_arrival.h"

#include "delivery/ax_readers.h"

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

constexpr auto readTimeout = 200ms;
// Enough for any real nesting of a box in its page; a cycle in a broken tree ends here.
constexpr int highestClimb = 60;
// The page around the box is walked this far: the part nearest the box is what a paste
// changes, and a read must leave time for the next ones within the arrival window.
constexpr int mostPageElements = 600;
constexpr auto pageWalkLimit = 250ms;

std::optional<AXElement> focusedFieldOf(Accessibility& accessibility, qint32 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, readTimeout);
    return axElementAttribute(accessibility, application, QStringLiteral("AXFocusedUIElement"));
}

std::optional<QString> textOf(Accessibility& accessibility, const std::optional<AXElement>& field)
{
    if (!field)
        return std::nullopt;
    Accessibility::setMessagingTimeout(*field, readTimeout);
    return axStringAttribute(accessibility, *field, QStringLiteral("AXValue"));
}

// The web page that holds the element: found by climbing to it; none when the climb
// could not be finished, no page when it ended at the window.
std::optional<std::optional<AXElement>> pageAround(Accessibility& accessibility, const AXElement& element)
{
    AXElement current = element;
    for (int level = 0; level < highestClimb; ++level) {
        const auto role = axStringAttribute(accessibility, current, QStringLiteral("AXRole"));
        if (!role)
            return std::nullopt;
        if (*role == QLatin1String("AXWebArea"))
            return std::optional(current);
        if (*role == QLatin1String("AXWindow") || *role == QLatin1String("AXApplication"))
            return std::optional<AXElement>();
        const auto parent = axElementAttribute(accessibility, current, QStringLiteral("AXParent"));
        if (!parent)
            return std::optional<AXElement>(); // the top of the tree, above any page
        current = *parent;
    }
    return std::nullopt;
}

std::optional<PageSurroundings> surroundingsOf(Accessibility& accessibility, const std::optional<AXElement>& field)
{
    if (!field)
        return std::nullopt;
    const auto page = pageAround(accessibility, *field);
    if (!page)
        return std::nullopt;
    if (!*page)
        return PageSurroundings{};
    PageSurroundings read{true, {}, false};
    QList<AXElement> stack{**page};
    QElapsedTimer elapsed;
    elapsed.start();
    while (!stack.isEmpty()) {
        if (read.elements.size() >= mostPageElements || elapsed.elapsed() >= pageWalkLimit.count())
            return read;
        const AXElement element = stack.takeLast();
        if (!axStringAttribute(accessibility, element, QStringLiteral("AXRole")))
            return read; // an element that does not answer leaves the rest unknown
        read.elements.append(element);
        stack.append(
            axElementsAttribute(accessibility, element, QStringLiteral("AXChildren")).value_or(QList<AXElement>()));
    }
    read.complete = true;
    return read;
}

// Whether the page around the box changed: something appeared, went or moved among the
// elements both reads met; none when the reads saw the same but not all of the page.
std::optional<bool> pageChanged(const PageSurroundings& before, const PageSurroundings& after)
{
    if (before.inPage != after.inPage)
        return std::nullopt;
    const qsizetype common = std::min(before.elements.size(), after.elements.size());
    if (!std::equal(before.elements.cbegin(), before.elements.cbegin() + common, after.elements.cbegin()))
        return true;
    if (before.complete && after.complete)
        return before.elements.size() != after.elements.size();
    return std::nullopt;
}

} // namespace

BoxContents readBoxContents(Accessibility& accessibility, AttachmentWatch& watch, qint32 processIdentifier)
{
    const auto field = focusedFieldOf(accessibility, processIdentifier);
    return {textOf(accessibility, field), watch.snapshot(processIdentifier), surroundingsOf(accessibility, field)};
}

Arrival pasteArrival(const BoxContents& before, const BoxContents& after)
{
    if (before.attachments && after.attachments &&
        after.attachments->buttons.size() > before.attachments->buttons.size())
        return Arrival::arrived;
    if (before.text && after.text && *before.text != *after.text)
        return Arrival::arrived;
    const auto changed = before.page && after.page ? pageChanged(*before.page, *after.page) : std::nullopt;
    if (changed == true)
        return Arrival::arrived;
    if (!before.text || !after.text || !changed)
        return Arrival::unclear;
    return Arrival::notTaken;
}

} // namespace quorvel
