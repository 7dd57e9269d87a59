#include "delivery/input_candidates.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quorvel::InputFinder {
namespace {

const QRectF window(0, 0, 1000, 800);

InputCandidate input(const QRectF& frame, const QString& label = {}, int webDepth = 0)
{
    return {QStringLiteral("AXTextArea"), frame, label, webDepth};
}

TEST(InputCandidatesTest, labelsNameSearchesAndMessageBoxes)
{
    const struct {
        const char* label;
        bool search;
        bool messageBox;
    } cases[] = {
        {"Message ChatGPT", false, true},
        {"Ask anything", false, true},
        {"  WORK WITH Codex ", false, true},
        {"Napisz wiadomość", false, true},
        {"Search messages", true, false}, // a search word rules a message word out
        {"Address and search bar", true, false},
        {"Buscar", true, false},
        {"Notes", false, false},
        {"", false, false},
    };
    for (const auto& example : cases) {
        const QString label = QString::fromUtf8(example.label);
        EXPECT_EQ(looksLikeSearch(label), example.search) << example.label;
        EXPECT_EQ(looksLikeMessageBox(label), example.messageBox) << example.label;
    }
}

TEST(InputCandidatesTest, picksTheMessageBoxAmongTheInputsOfAWindow)
{
    const QRectF bigLow(100, 600, 800, 120); // lower 45 %, wide
    const QRectF smallTop(100, 20, 300, 24); // a search-like field's place
    const QRectF sameBottom(500, 600, 400, 120); // ends where bigLow ends
    const double nan = std::nan("");
    const struct {
        const char* name;
        QList<InputCandidate> candidates;
        std::optional<qsizetype> chosen;
    } cases[] = {
        {"no inputs", {}, std::nullopt},
        {"a search field and a large low box: the box", {input(smallTop, QStringLiteral("Search")), input(bigLow)}, 1},
        {"a field named both search and message is out",
         {input(bigLow, QStringLiteral("Search messages"))},
         std::nullopt},
        {"a named box wins over a lower unnamed one",
         {input(QRectF(100, 700, 800, 60)), input(QRectF(100, 300, 800, 60), QStringLiteral("Reply"))},
         1},
        {"the lowest of several named boxes",
         {input(QRectF(100, 300, 800, 60), QStringLiteral("Reply")),
          input(QRectF(100, 500, 800, 60), QStringLiteral("Message"))},
         1},
        {"one kept candidate is taken wherever it is", {input(smallTop)}, 0},
        {"79 points wide is too narrow", {input(QRectF(0, 600, 79, 40))}, std::nullopt},
        {"13 points high is too low", {input(QRectF(0, 600, 300, 13))}, std::nullopt},
        {"a frame of no number is no input", {input(QRectF(0, 600, nan, 40))}, std::nullopt},
        {"the same bottom edge: the one met first", {input(bigLow), input(sameBottom)}, 0},
        {"a clear winner: lowest, largest enough, low and wide", {input(QRectF(100, 100, 800, 120)), input(bigLow)}, 1},
        {"another input over twice the lowest's area: no choice",
         {input(QRectF(100, 100, 800, 300)), input(QRectF(100, 650, 800, 100))},
         std::nullopt},
        {"the lowest sits in the upper 55 %: no choice",
         {input(QRectF(100, 100, 800, 100)), input(QRectF(100, 340, 800, 100))},
         std::nullopt},
        {"the lowest is narrower than 35 % of the window: no choice",
         {input(QRectF(100, 100, 340, 100)), input(QRectF(100, 650, 340, 100))},
         std::nullopt},
    };
    for (const auto& example : cases)
        EXPECT_EQ(pickBest(example.candidates, window), example.chosen) << example.name;
}

TEST(InputCandidatesTest, keepsNativeInputsAndOnlyTheShallowestWebContent)
{
    const QList<InputCandidate> candidates = {
        input(QRectF(100, 100, 200, 30), {}, 0),
        input(QRectF(100, 200, 200, 30), {}, 3),
        input(QRectF(100, 300, 200, 30), QStringLiteral("Message"), 3), // named, but too deep
        input(QRectF(100, 250, 200, 30), {}, 2),
    };
    // Kept: depth 0 and depth 2; the lowest of them (250) is no clear winner (upper half).
    EXPECT_EQ(pickBest(candidates, window), std::nullopt);
    auto named = candidates;
    named[3].label = QStringLiteral("Type a message");
    EXPECT_EQ(pickBest(named, window), 3);
    named[0].label = QStringLiteral("Chat");
    EXPECT_EQ(pickBest(named, window), 3) << "the lower of the named kept ones";
}

} // namespace
} // namespace quorvel::InputFinder
