#include "window_listing.h"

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

} // namespace

QList<AppWindow> listWindows(Accessibility& accessibility, const RunningApplication& application)
{
    if (!accessibility.isProcessTrusted())
        return {};
    const AXElement applicationElement = accessibility.applicationElement(application.processIdentifier);
    Accessibility::setMessagingTimeout(applicationElement, listingTimeout);
    const auto elements =
        axTypedAttribute<QList<AXElement>>(accessibility, applicationElement, QStringLiteral("AXWindows"));
    if (!elements)
        return {};

    QList<AppWindow> windows;
    for (const AXElement& element : *elements) {
        if (axTypedAttribute<QString>(accessibility, element, QStringLiteral("AXSubrole"))
            != QStringLiteral("AXStandardWindow"))
            continue;
        // Only a flag that reads true hides a window; a missing or odd value keeps it.
        if (axTypedAttribute<bool>(accessibility, element, QStringLiteral("AXMinimized")) == true)
            continue;
        if (const auto window = windowFrom(accessibility, element))
            windows.append(*window);
    }
    return windows;
}

} // namespace quorvel
