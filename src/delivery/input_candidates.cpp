#include "delivery/input_candidates.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvel::InputFinder {

namespace {

constexpr std::array<QLatin1StringView, 13> searchWords = {
    QLatin1StringView("search"),  QLatin1StringView("find"),   QLatin1StringView("filter"),
    QLatin1StringView("address"), QLatin1StringView("url"),    QLatin1StringView("rename"),
    QLatin1StringView("title"),   QLatin1StringView("szukaj"), QLatin1StringView("wyszukaj"),
    QLatin1StringView("buscar"),  QLatin1StringView("suche"),  QLatin1StringView("recherche"),
    QLatin1StringView("picker"),
};

constexpr std::array<QLatin1StringView, 18> messageWords = {
    QLatin1StringView("message"),   QLatin1StringView("ask"),     QLatin1StringView("prompt"),
    QLatin1StringView("chat"),      QLatin1StringView("reply"),   QLatin1StringView("send"),
    QLatin1StringView("type"),      QLatin1StringView("write"),   QLatin1StringView("help"),
    QLatin1StringView("work with"), QLatin1StringView("codex"),   QLatin1StringView("claude"),
    QLatin1StringView("gemini"),    QLatin1StringView("cursor"),  QLatin1StringView("wiadomo"),
    QLatin1StringView("napisz"),    QLatin1StringView("zapytaj"), QLatin1StringView("odpowied"),
};

constexpr double smallestWidth = 80;
constexpr double smallestHeight = 14;

template <std::size_t N> bool containsAny(const QString& label, const std::array<QLatin1StringView, N>& words)
{
    const QString lower = label.toLower();
    return std::any_of(words.cbegin(), words.cend(), [&](QLatin1StringView word) { return lower.contains(word); });
}

// NaN fails every comparison, so a frame of no number is never good.
bool isLargeEnough(const QRectF& frame)
{
    return frame.width() >= smallestWidth && frame.height() >= smallestHeight;
}

double area(const QRectF& frame)
{
    return frame.width() * frame.height();
}

// The candidate whose bottom edge is lowest on screen; the earliest wins a tie.
std::optional<qsizetype> lowest(const QList<InputCandidate>& candidates, const QList<qsizetype>& indices)
{
    std::optional<qsizetype> best;
    for (const qsizetype index : indices)
        if (!best || candidates[index].frame.bottom() > candidates[*best].frame.bottom())
            best = index;
    return best;
}

bool isClearWinner(const QList<InputCandidate>& candidates, const QList<qsizetype>& kept, qsizetype best,
                   const QRectF& windowFrame)
{
    const QRectF& frame = candidates[best].frame;
    const bool largest = std::all_of(kept.cbegin(), kept.cend(),
                                     [&](qsizetype index) { return area(candidates[index].frame) <= 2 * area(frame); });
    return largest && frame.center().y() >= windowFrame.top() + 0.55 * windowFrame.height() &&
        frame.width() >= 0.35 * windowFrame.width();
}

} // namespace

bool operator==(const InputCandidate& a, const InputCandidate& b)
{
    return a.role == b.role && a.label == b.label && a.webDepth == b.webDepth && a.frame.x() == b.frame.x() &&
        a.frame.y() == b.frame.y() && a.frame.width() == b.frame.width() && a.frame.height() == b.frame.height();
}

bool looksLikeSearch(const QString& label)
{
    return containsAny(label, searchWords);
}

bool looksLikeMessageBox(const QString& label)
{
    return !looksLikeSearch(label) && containsAny(label, messageWords);
}

std::optional<qsizetype> pickBest(const QList<InputCandidate>& candidates, const QRectF& windowFrame)
{
    QList<qsizetype> good;
    for (qsizetype index = 0; index < candidates.size(); ++index)
        if (isLargeEnough(candidates[index].frame) && !looksLikeSearch(candidates[index].label))
            good.append(index);

    // Of web content only the shallowest level counts; native controls always do.
    int referenceDepth = 0;
    for (const qsizetype index : good) {
        const int depth = candidates[index].webDepth;
        if (depth > 0 && (referenceDepth == 0 || depth < referenceDepth))
            referenceDepth = depth;
    }
    QList<qsizetype> kept;
    for (const qsizetype index : good)
        if (candidates[index].webDepth <= referenceDepth)
            kept.append(index);
    if (kept.isEmpty())
        return std::nullopt;

    QList<qsizetype> named;
    for (const qsizetype index : kept)
        if (containsAny(candidates[index].label, messageWords))
            named.append(index);
    if (!named.isEmpty())
        return lowest(candidates, named);
    if (kept.size() == 1)
        return kept.first();

    const qsizetype best = *lowest(candidates, kept);
    if (!isClearWinner(candidates, kept, best, windowFrame))
        return std::nullopt;
    return best;
}

} // namespace quorvel::InputFinder
