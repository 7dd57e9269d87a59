#include "panels/dropdown/dropdown_model.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// Rows from a pattern: '.' an enabled row, 'x' a disabled one.
QList<DropdownRow> rowsFrom(const char* pattern)
{
    QList<DropdownRow> rows;
    for (const char* c = pattern; *c; ++c)
        rows.append({QStringLiteral("Row %1").arg(rows.size()), {}, {}, false, *c == '.'});
    return rows;
}

QList<DropdownRow> titled(std::initializer_list<const char*> titles)
{
    QList<DropdownRow> rows;
    for (const char* title : titles)
        rows.append({QString::fromUtf8(title)});
    return rows;
}

struct MoveCase {
    const char* name;
    const char* rows;
    std::optional<int> selected;
    const char* keys; // d down, u up, h first, e last
    std::optional<int> highlight;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class DropdownMoves : public testing::TestWithParam<MoveCase> { };

TEST_P(DropdownMoves, keepTheHighlightOnEnabledRows)
{
    const MoveCase& c = GetParam();
    DropdownModel model(rowsFrom(c.rows), c.selected);
    for (const char* key = c.keys; *key; ++key) {
        switch (*key) {
        case 'd':
            model.move(+1);
            break;
        case 'u':
            model.move(-1);
            break;
        case 'h':
            model.jumpToEnd(false);
            break;
        case 'e':
            model.jumpToEnd(true);
            break;
        }
    }
    EXPECT_EQ(model.highlight(), c.highlight);
}

INSTANTIATE_TEST_SUITE_P(Table, DropdownMoves,
                         testing::Values(MoveCase{"selectedEnabledRowIsHighlighted", "...", 1, "", 1},
                                         MoveCase{"disabledSelectionFallsToFirstEnabled", "x.x.", 2, "", 1},
                                         MoveCase{"selectionOutsideRowsFallsToFirstEnabled", "x..", 7, "", 1},
                                         MoveCase{"negativeSelectionFallsToFirstEnabled", "..", -1, "", 0},
                                         MoveCase{"noSelectionHighlightsFirstEnabled", "xx.", std::nullopt, "", 2},
                                         MoveCase{"noRowsHaveNoHighlight", "", std::nullopt, "dueh", std::nullopt},
                                         MoveCase{"allDisabledNeverHighlight", "xxx", 1, "dudueh", std::nullopt},
                                         MoveCase{"downSkipsDisabledRows", ".xx.x.", 0, "d", 3},
                                         MoveCase{"downTwiceSkipsAgain", ".xx.x.", 0, "dd", 5},
                                         MoveCase{"downOnLastEnabledStays", "..x", 1, "dd", 1},
                                         MoveCase{"upSkipsDisabledRows", ".xx.", 3, "u", 0},
                                         MoveCase{"upOnFirstEnabledStays", "x.", 1, "uu", 1},
                                         MoveCase{"lastSkipsTrailingDisabledRows", "..x.xx", 0, "e", 3},
                                         MoveCase{"firstSkipsLeadingDisabledRows", "xx..", 3, "h", 2},
                                         MoveCase{"upAfterLastWalksBack", ".x..", 0, "eu", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Keystroke {
    const char* characters;
    std::chrono::milliseconds at;
    bool matched;
    std::optional<int> highlight;
};

struct TypeAheadCase {
    const char* name;
    QList<DropdownRow> rows;
    std::optional<int> selected;
    std::vector<Keystroke> keys;
};

void PrintTo(const TypeAheadCase& c, std::ostream* out)
{
    *out << c.name;
}

class DropdownTypeAhead : public testing::TestWithParam<TypeAheadCase> { };

TEST_P(DropdownTypeAhead, findsRowsByTheirFirstLetters)
{
    const TypeAheadCase& c = GetParam();
    DropdownModel model(c.rows, c.selected);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        const Keystroke& key = c.keys[i];
        SCOPED_TRACE(testing::Message() << "key " << i << " '" << key.characters << "'");
        EXPECT_EQ(model.typeAhead(QString::fromUtf8(key.characters), key.at), key.matched);
        EXPECT_EQ(model.highlight(), key.highlight);
    }
}

QList<DropdownRow> colours()
{
    return titled({"Blue", "Black", "Brown", "Lime"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, DropdownTypeAhead,
    testing::Values(
        TypeAheadCase{"repeatedLetterCyclesThroughItsRows",
                      colours(),
                      0,
                      {{"b", 0ms, true, 0}, {"b", 500ms, true, 1}, {"b", 1000ms, true, 2}, {"b", 1500ms, true, 0}}},
        TypeAheadCase{"quickLettersSearchTogether", colours(), 3, {{"b", 0ms, true, 0}, {"l", 300ms, true, 0}}},
        TypeAheadCase{"exactlyTheLimitStillContinues", colours(), 3, {{"b", 0ms, true, 0}, {"l", 900ms, true, 0}}},
        TypeAheadCase{"aLongerPauseStartsANewSearch", colours(), 3, {{"b", 0ms, true, 0}, {"l", 901ms, true, 3}}},
        TypeAheadCase{"aKeyWithoutMatchStillRestartsThePause",
                      colours(),
                      3,
                      {{"b", 0ms, true, 0}, {"z", 800ms, false, 0}, {"l", 1600ms, false, 0}}},
        TypeAheadCase{"plainLetterFindsAccentedTitle", titled({"Alpha", "École", "echo"}), 0, {{"e", 0ms, true, 1}}},
        TypeAheadCase{"capitalLetterFindsLowerCaseTitle", titled({"Alpha", "echo"}), 0, {{"E", 0ms, true, 1}}},
        TypeAheadCase{"accentedKeyFindsPlainTitle", titled({"Alpha", "echo"}), 0, {{"é", 0ms, true, 1}}},
        TypeAheadCase{"unmatchedKeyLeavesHighlight", colours(), 2, {{"q", 0ms, false, 2}}},
        TypeAheadCase{"emptyCharactersMatchNothing", colours(), 2, {{"", 0ms, false, 2}}},
        TypeAheadCase{"disabledRowsAreSkipped",
                      QList<DropdownRow>{{QStringLiteral("Blue")},
                                         {QStringLiteral("Black"), {}, {}, false, false},
                                         {QStringLiteral("Brown")}},
                      0,
                      {{"b", 0ms, true, 0}, {"b", 100ms, true, 2}, {"b", 200ms, true, 0}}},
        TypeAheadCase{"firstLetterGoesToFirstMatchWhateverIsHighlighted",
                      colours(),
                      3,
                      {{"b", 0ms, true, 0}, {"b", 100ms, true, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DropdownModel, announcesOnlyRealHighlightChanges)
{
    DropdownModel model(rowsFrom("..x"), 0);
    int changes = 0;
    QObject::connect(&model, &DropdownModel::highlightChanged, [&] { ++changes; });
    model.move(-1);
    model.highlightRow(2);
    model.highlightRow(0);
    EXPECT_EQ(changes, 0);
    model.move(+1);
    EXPECT_EQ(changes, 1);
}

TEST(DropdownModel, canChooseOnlyAnEnabledHighlight)
{
    EXPECT_TRUE(DropdownModel(rowsFrom("x."), std::nullopt).canChoose());
    EXPECT_FALSE(DropdownModel(rowsFrom("xx"), 0).canChoose());
    EXPECT_FALSE(DropdownModel({}, std::nullopt).canChoose());
}

TEST(DropdownRow, iconsCompareByIdentity)
{
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QImage twin(4, 4, QImage::Format_ARGB32);
    twin.fill(Qt::red);
    const DropdownRow row{QStringLiteral("Blue"), icon};
    EXPECT_EQ(row, (DropdownRow{QStringLiteral("Blue"), icon}));
    EXPECT_NE(row, (DropdownRow{QStringLiteral("Blue"), twin}));
}

} // namespace
} // namespace quorvel::test
