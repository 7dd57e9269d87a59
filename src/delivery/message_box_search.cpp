#include "delivery/message_box_search.h"

#include "delivery/ax_readers.h"

#include <QMutexLocker>
#include <chrono>

namespace quorvel::InputFinder {

namespace {

using namespace std::chrono_literals;

constexpr int mostVisitedElements = 6000;
constexpr Scheduler::Duration longestWalk = 1200ms;
// Past this many editable elements, tracing each one's way up costs what the plain walk does.
constexpr int mostEditablesTraced = 100;
// A broken tree whose parents loop ends here; real nesting is far shallower.
constexpr int deepestNesting = 40;

const QString textRoles[] = {QStringLiteral("AXTextArea"), QStringLiteral("AXTextField"), QStringLiteral("AXComboBox")};
const QString skippedRoles[] = {QStringLiteral("AXSearchField"), QStringLiteral("AXSecureTextField")};

template <std::size_t N> bool isOneOf(const std::optional<QString>& role, const QString (&roles)[N])
{
    return role && std::find(std::begin(roles), std::end(roles), *role) != std::end(roles);
}

// What a walk from a window has to visit to meet every text input below it: the editable
// elements the application names at once (each text input is one) and every element on
// their way up to the window. Only these need a look; every other branch holds no input.
struct WaysToEditables {
    QList<AXElement> editable;
    QList<AXElement> onTheWay;
};

// Nothing when the application cannot name its editable elements at once, names very many,
// or the way up from one of them does not reach the window: the walk then looks everywhere.
std::optional<WaysToEditables> waysToEditables(Accessibility& accessibility, const AXElement& window)
{
    const auto editable = accessibility.editableElements(window, mostEditablesTraced + 1);
    if (!editable || editable->size() > mostEditablesTraced)
        return std::nullopt;
    WaysToEditables ways{*editable, {}};
    for (const AXElement& element : *editable) {
        AXElement current = element;
        for (int level = 0;; ++level) {
            const auto parent = axElementAttribute(accessibility, current, QStringLiteral("AXParent"));
            if (!parent || level >= deepestNesting)
                return std::nullopt;
            // An editable element is traced on its own turn; a known way leads up already.
            if (*parent == window || ways.editable.contains(*parent) || ways.onTheWay.contains(*parent))
                break;
            ways.onTheWay.append(*parent);
            current = *parent;
        }
    }
    return ways;
}

std::optional<FoundBox> rememberedCandidate(Accessibility& accessibility, const RememberedBoxes& remembered,
                                            const AXElement& application, const AXElement& window,
                                            const std::optional<QRectF>& windowFrame)
{
    const auto processIdentifier = accessibility.processIdentifier(application);
    if (!processIdentifier)
        return std::nullopt;
    const auto box = remembered.box(*processIdentifier);
    if (!box || !isTextInput(accessibility, *box))
        return std::nullopt;
    const auto frame = axFrame(accessibility, *box);
    if (!frame || axElementAttribute(accessibility, *box, QStringLiteral("AXWindow")) != window)
        return std::nullopt;
    const InputCandidate candidate{axStringAttribute(accessibility, *box, QStringLiteral("AXRole")).value_or(QString()),
                                   *frame, label(accessibility, *box), 0};
    if (pickBest({candidate}, windowFrame.value_or(*frame)) != 0)
        return std::nullopt;
    return FoundBox{*box, candidate, true};
}

} // namespace

void RememberedBoxes::remember(qint32 processIdentifier, const AXElement& box)
{
    QMutexLocker locker(&mutex);
    boxes.insert(processIdentifier, box);
}

std::optional<AXElement> RememberedBoxes::box(qint32 processIdentifier) const
{
    QMutexLocker locker(&mutex);
    const auto found = boxes.constFind(processIdentifier);
    if (found == boxes.cend())
        return std::nullopt;
    return *found;
}

bool isTextInput(Accessibility& accessibility, const AXElement& element)
{
    const auto role = axStringAttribute(accessibility, element, QStringLiteral("AXRole"));
    if (!role || isOneOf(role, skippedRoles))
        return false;
    if (isOneOf(axStringAttribute(accessibility, element, QStringLiteral("AXSubrole")), skippedRoles))
        return false;
    if (isOneOf(role, textRoles))
        return true;
    // The editable root of web content is its own editable ancestor; its inner pieces are not.
    return axElementAttribute(accessibility, element, QStringLiteral("AXEditableAncestor")) == element;
}

QString label(Accessibility& accessibility, const AXElement& element)
{
    QStringList parts;
    for (const char* name : {"AXTitle", "AXDescription", "AXPlaceholderValue", "AXHelp"})
        if (const auto text = axStringAttribute(accessibility, element, QLatin1String(name)))
            parts.append(*text);
    return parts.join(QLatin1Char(' '));
}

QList<std::pair<AXElement, InputCandidate>> collectCandidates(Accessibility& accessibility, const AXElement& window,
                                                              const Clock& now)
{
    QList<std::pair<AXElement, InputCandidate>> found;
    QList<std::pair<AXElement, int>> stack{{window, 0}};
    const auto deadline = now() + longestWalk;
    const auto ways = waysToEditables(accessibility, window);
    int visited = 0;
    while (!stack.isEmpty()) {
        const auto [element, depth] = stack.takeLast();
        if (visited >= mostVisitedElements || now() >= deadline)
            break;
        ++visited;
        const auto role = axStringAttribute(accessibility, element, QStringLiteral("AXRole"));
        const bool mayTakeText = !ways || element == window || ways->editable.contains(element);
        if (mayTakeText && isTextInput(accessibility, element)) {
            if (const auto frame = axFrame(accessibility, element)) {
                found.append({element, {role.value_or(QString()), *frame, label(accessibility, element), depth}});
                continue;
            }
        }
        const int childDepth = depth + (role == QLatin1String("AXWebArea") ? 1 : 0);
        if (const auto children = axElementsAttribute(accessibility, element, QStringLiteral("AXChildren")))
            for (const AXElement& child : *children)
                if (!ways || ways->editable.contains(child) || ways->onTheWay.contains(child))
                    stack.append({child, childDepth});
    }
    return found;
}

std::optional<FoundBox> findBox(Accessibility& accessibility, RememberedBoxes& remembered, const AXElement& application,
                                const Clock& now)
{
    auto window = axElementAttribute(accessibility, application, QStringLiteral("AXFocusedWindow"));
    if (!window)
        window = axElementAttribute(accessibility, application, QStringLiteral("AXMainWindow"));
    if (!window)
        return std::nullopt;
    const auto windowFrame = axFrame(accessibility, *window);
    if (!windowFrame)
        return std::nullopt;
    if (auto box = rememberedCandidate(accessibility, remembered, application, *window, windowFrame))
        return box;

    const auto candidates = collectCandidates(accessibility, *window, now);
    QList<InputCandidate> described;
    for (const auto& [element, candidate] : candidates)
        described.append(candidate);
    const auto best = pickBest(described, *windowFrame);
    if (!best)
        return std::nullopt;
    const auto& [element, candidate] = candidates[*best];
    if (const auto processIdentifier = accessibility.processIdentifier(application))
        remembered.remember(*processIdentifier, element);
    return FoundBox{element, candidate, false};
}

std::optional<QRectF> rememberedBoxFrame(Accessibility& accessibility, const RememberedBoxes& remembered,
                                         qint32 processIdentifier)
{
    const auto box = remembered.box(processIdentifier);
    if (!box || !isTextInput(accessibility, *box))
        return std::nullopt;
    return axFrame(accessibility, *box);
}

} // namespace quorvel::InputFinder
