#include "delivery/window_listing.h"

#include "delivery/ax_readers.h"

#include <algorithm>
#include <chrono>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

// An application that does not answer within this gives no windows rather than a hang.
constexpr auto listingTimeout = 250ms;

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Only spaces and tabs count: a title of line breaks is still a title.
bool isBlank(const QString& title)
{
    return std::all_of(title.cbegin(), title.cend(), isSpaceOrTab);
}

std::optional<AppWindow> windowFrom(Accessibility& accessibility, const AXElement& element)
{
    const auto title = axTypedAttribute<QString>(accessibility, element, QStringLiteral("AXTitle"));
    if (!title || isBlank(*title))
        return std::nullopt;
    const auto frame = axFrame(accessibility, element);
    if (!frame)
        return std::nullopt;
    return AppWindow{*title, *frame};
}

AXElement applicationElementOf(Accessibility& accessibility, const RunningApplication& application)
{
    const AXElement element = accessibility.applicationElement(application.processIdentifier);
    Accessibility::setMessagingTimeout(element, listingTimeout);
    return element;
}

QList<std::pair<AXElement, AppWindow>> windowElements(Accessibility& accessibility,
                                                      const RunningApplication& application)
{
    const auto elements = axElementsAttribute(accessibility, applicationElementOf(accessibility, application),
                                              QStringLiteral("AXWindows"));
    if (!elements)
        return {};

    QList<std::pair<AXElement, AppWindow>> windows;
    for (const AXElement& element : *elements) {
        if (axStringAttribute(accessibility, element, QStringLiteral("AXSubrole")) !=
            QStringLiteral("AXStandardWindow"))
            continue;
        // Only a flag that reads true hides a window; a missing or odd value keeps it.
        if (axTypedAttribute<bool>(accessibility, element, QStringLiteral("AXMinimized")) == true)
            continue;
        if (const auto window = windowFrom(accessibility, element))
            windows.append({element, *window});
    }
    return windows;
}

} // namespace

QList<AppWindow> listWindows(Accessibility& accessibility, const RunningApplication& application)
{
    if (!accessibility.isProcessTrusted())
        return {};
    QList<AppWindow> windows;
    for (const auto& [element, window] : windowElements(accessibility, application))
        windows.append(window);
    return windows;
}

std::optional<AppWindow> focusedWindow(Accessibility& accessibility, const RunningApplication& application)
{
    if (!accessibility.isProcessTrusted())
        return std::nullopt;
    const AXElement applicationElement = applicationElementOf(accessibility, application);
    auto window = axElementAttribute(accessibility, applicationElement, QStringLiteral("AXFocusedWindow"));
    if (!window)
        window = axElementAttribute(accessibility, applicationElement, QStringLiteral("AXMainWindow"));
    if (!window)
        return std::nullopt;
    return windowFrom(accessibility, *window);
}

bool raiseWindow(Accessibility& accessibility, const AppWindow& window, const RunningApplication& application)
{
    if (!accessibility.isProcessTrusted())
        return false;
    const auto windows = windowElements(accessibility, application);
    auto found =
        std::find_if(windows.cbegin(), windows.cend(), [&](const auto& each) { return each.second == window; });
    if (found == windows.cend())
        found = std::find_if(windows.cbegin(), windows.cend(),
                             [&](const auto& each) { return each.second.isSame(window); });
    if (found == windows.cend())
        return false;
    accessibility.setAttribute(found->first, QStringLiteral("AXMain"), true);
    return accessibility.performAction(found->first, QStringLiteral("AXRaise"));
}

} // namespace quorvel
