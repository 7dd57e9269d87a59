#include "capture/text/private_ranges.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvel {
namespace {

// The texts of the ranges, which reads better in a table than offsets.
QStringList coveredTexts(const QString& line)
{
    QStringList texts;
    for (const TextRange& range : findPrivateRanges(line))
        texts.append(line.mid(range.start, range.length));
    return texts;
}

TEST(PrivateRangesTest, findsTheDetailsOfALine)
{
    struct Case {
        const char* line;
        std::vector<const char*> covered;
    };
    const QList<Case> cases = {
        {"Write to jan.kowalski@example.com today", {"jan.kowalski@example.com"}},
        {"a@b.co and x.y+z@mail.example.org", {"a@b.co", "x.y+z@mail.example.org"}},
        {"no address at example.com or @home", {}},
        {"Card 4111 1111 1111 1111 exp 12/29", {"4111 1111 1111 1111"}},
        {"Card 4111-1111-1111-1111.", {"4111-1111-1111-1111"}},
        {"Card 4111 1111 1111 1112 (one digit changed)", {}},
        {"Twelve 411111111111 digits", {}},
        {"Twenty 41111111111111111113 digits", {}},
        {"Order 5500005555555559 shipped", {"5500005555555559"}},
        {"IBAN PL61 1090 1014 0000 0712 1981 2874 here", {"PL61 1090 1014 0000 0712 1981 2874"}},
        {"IBAN DE89370400440532013000", {"DE89370400440532013000"}},
        // What follows an account number never hides it.
        {"IBAN DE89 3704 0044 0532 0130 00 EUR", {"DE89 3704 0044 0532 0130 00"}},
        {"DE89370400440532013000 COBADEFFXXX", {"DE89370400440532013000"}},
        {"GB82 WEST 1234 5698 7654 32 DE89 3704 0044 0532 0130 00",
         {"GB82 WEST 1234 5698 7654 32", "DE89 3704 0044 0532 0130 00"}},
        {"IBAN pl61 1090 1014 0000 0712 1981 2874", {}},
        {"IBAN PL62 1090 1014 0000 0712 1981 2874", {}},
        {"token (\"ghp_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8\").", {"ghp_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8"}},
        {"export API_KEY=sk-proj-7fG3kLm9QxR2vT8wZ1bN4cY6", {"API_KEY=sk-proj-7fG3kLm9QxR2vT8wZ1bN4cY6"}},
        {"plain words and the number 42", {}},
        // The address ends where the card number begins: touching ranges merge into one.
        {"x@y.com4111111111111111 paid", {"x@y.com4111111111111111"}},
        {"GB82 WEST 1234 5698 7654 32", {"GB82 WEST 1234 5698 7654 32"}},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const char* text : c.covered)
            expected.append(QString::fromUtf8(text));
        EXPECT_EQ(coveredTexts(QString::fromUtf8(c.line)), expected) << c.line;
    }
}

TEST(PrivateRangesTest, mergesOverlappingAndTouchingRanges)
{
    struct Case {
        QList<TextRange> ranges;
        QList<TextRange> merged;
    };
    const QList<Case> cases = {
        {{}, {}},
        {{{10, 5}, {0, 3}}, {{0, 3}, {10, 5}}},
        {{{0, 5}, {5, 2}}, {{0, 7}}}, // touching
        {{{0, 5}, {2, 10}}, {{0, 12}}}, // overlapping
        {{{0, 10}, {2, 3}}, {{0, 10}}}, // inside
        {{{8, 2}, {0, 4}, {3, 6}}, {{0, 10}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergeRanges(c.ranges), c.merged);
}

TEST(PrivateRangesTest, checksCardNumbersAndIbans)
{
    for (const char* valid : {"4111111111111111", "79927398713", "0", "5500005555555559"})
        EXPECT_TRUE(luhnValid(QString::fromLatin1(valid))) << valid;
    for (const char* invalid : {"4111111111111112", "79927398710", "4111 1111", "12a4"})
        EXPECT_FALSE(luhnValid(QString::fromLatin1(invalid))) << invalid;

    for (const char* valid : {"PL61 1090 1014 0000 0712 1981 2874", "pl61109010140000071219812874",
                              "GB82WEST12345698765432", "NO9386011117947"})
        EXPECT_TRUE(ibanValid(QString::fromLatin1(valid))) << valid;
    for (const char* invalid : {"PL62 1090 1014 0000 0712 1981 2874", "NO938601111794", "GB82-WEST-1234-5698-7654-32",
                                "GB82WEST1234569876543212345678901234"})
        EXPECT_FALSE(ibanValid(QString::fromLatin1(invalid))) << invalid;
}

} // namespace
} // namespace quorvel
