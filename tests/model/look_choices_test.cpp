#include "model/settings/look_choices.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace quorvel::test {
namespace {

// Every case in declaration order with its raw value and title.
template <typename Enum> struct TitledCase {
    Enum value;
    const char* raw;
    const char* title;
};

template <typename Enum, std::size_t count> void expectCasesInOrder(const TitledCase<Enum> (&table)[count])
{
    const auto cases = allCases<Enum>();
    ASSERT_EQ(cases.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& row = table[i];
        EXPECT_EQ(cases[i], row.value) << "declaration order, " << row.raw;
        EXPECT_EQ(rawValue(row.value), QString::fromUtf8(row.raw));
        EXPECT_EQ(fromRawValue<Enum>(QString::fromUtf8(row.raw)), row.value);
        if constexpr (requires { title(row.value); }) {
            EXPECT_EQ(title(row.value), QString::fromUtf8(row.title)) << row.raw;
        }
    }
}

TEST(LookChoicesTest, casesRawValuesAndTitles)
{
    expectCasesInOrder<Theme>(
        {{Theme::system, "system", nullptr}, {Theme::light, "light", nullptr}, {Theme::dark, "dark", nullptr}});
    expectCasesInOrder<AccentChoice>({{AccentChoice::ruby, "ruby", nullptr},
                                      {AccentChoice::blue, "blue", nullptr},
                                      {AccentChoice::green, "green", nullptr},
                                      {AccentChoice::amber, "amber", nullptr},
                                      {AccentChoice::ink, "ink", nullptr}});
    expectCasesInOrder<PanelCorner>({{PanelCorner::bottomCenter, "bottomCenter", "Bottom center"},
                                     {PanelCorner::topRight, "topRight", "Top right"},
                                     {PanelCorner::topLeft, "topLeft", "Top left"},
                                     {PanelCorner::bottomRight, "bottomRight", "Bottom right"},
                                     {PanelCorner::bottomLeft, "bottomLeft", "Bottom left"}});
    expectCasesInOrder<MenuBarStyle>({{MenuBarStyle::mark, "mark", "Quorvel mark"},
                                      {MenuBarStyle::viewfinder, "viewfinder", "Viewfinder"},
                                      {MenuBarStyle::dot, "dot", "Small square"}});
    expectCasesInOrder<AppIcon>({{AppIcon::classic, "classic", "Classic"},
                                 {AppIcon::keycap, "keycap", "Beige key"},
                                 {AppIcon::flat, "flat", "Flat"},
                                 {AppIcon::native, "native", "Light"},
                                 {AppIcon::quiet, "quiet", "Quiet"},
                                 {AppIcon::graphite, "graphite", "Graphite"},
                                 {AppIcon::black, "black", "Black"},
                                 {AppIcon::screen, "screen", "Screen blue"}});
    expectCasesInOrder<Feature>({{Feature::screenshots, "screenshots", "Screenshots"},
                                 {Feature::recordings, "recordings", "Screen recordings"},
                                 {Feature::text, "text", "Selected text"},
                                 {Feature::pages, "pages", "Web pages"},
                                 {Feature::files, "files", "Files and videos"},
                                 {Feature::voice, "voice", "Dictation and voice commands"}});
}

TEST(LookChoicesTest, rawValuesReadOnlyInTheirOwnLetterCase)
{
    EXPECT_EQ(fromRawValue<PanelCorner>(QStringLiteral("bottomCenter")), PanelCorner::bottomCenter);
    for (const char* other : {"bottomcenter", "BottomCenter", "bottom center", " bottomCenter", ""})
        EXPECT_EQ(fromRawValue<PanelCorner>(QString::fromUtf8(other)), std::nullopt) << other;
    EXPECT_EQ(fromRawValue<AppIcon>(QStringLiteral("Light")), std::nullopt) << "a title is no raw value";
    EXPECT_EQ(fromRawValue<Theme>(QStringLiteral("Dark")), std::nullopt);
}

TEST(LookChoicesTest, titlesAreTranslatedWithTheirOneLetterWordsBound)
{
    const ScopedTranslations polish(
        {{QStringLiteral("Dictation and voice commands"), QStringLiteral("Dyktowanie i polecenia głosowe")},
         {QStringLiteral("Light"), QStringLiteral("Jasna")}});
    EXPECT_EQ(title(Feature::voice), QStringLiteral("Dyktowanie i\u00A0polecenia głosowe"));
    EXPECT_EQ(title(AppIcon::native), QStringLiteral("Jasna"));
    EXPECT_EQ(title(PanelCorner::topLeft), QStringLiteral("Top left")) << "untranslated stays English";
}

TEST(LookChoicesTest, accentColoursAreOpaqueSrgb)
{
    // A colour keeps 16 bits per component.
    const struct {
        AccentChoice accent;
        float red, green, blue;
    } table[] = {
        {AccentChoice::ruby, 0.784f, 0.282f, 0.122f}, {AccentChoice::blue, 0.227f, 0.184f, 0.62f},
        {AccentChoice::green, 0.204f, 0.827f, 0.6f},  {AccentChoice::amber, 1.0f, 0.663f, 0.275f},
        {AccentChoice::ink, 0.169f, 0.137f, 0.106f},
    };
    for (const auto& row : table) {
        const QColor colour = color(row.accent);
        EXPECT_EQ(colour, colour.toRgb()) << rawValue(row.accent).toStdString();
        EXPECT_NEAR(colour.redF(), row.red, 1e-4);
        EXPECT_NEAR(colour.greenF(), row.green, 1e-4);
        EXPECT_NEAR(colour.blueF(), row.blue, 1e-4);
        EXPECT_FLOAT_EQ(colour.alphaF(), 1.0f);
    }
}

QSize onlySize(const QIcon& icon)
{
    const auto sizes = icon.availableSizes();
    return sizes.isEmpty() ? QSize() : sizes.first();
}

TEST(LookChoicesTest, menuBarImagesAreMasksAtTheirOwnSizes)
{
    const auto mark = image(MenuBarStyle::mark);
    const auto viewfinder = image(MenuBarStyle::viewfinder);
    const auto dot = image(MenuBarStyle::dot);
    ASSERT_TRUE(mark && viewfinder && dot);
    for (const QIcon* icon : {&*mark, &*viewfinder, &*dot})
        EXPECT_TRUE(icon->isMask());
    EXPECT_EQ(onlySize(*mark), QSize(18, 18));
    EXPECT_EQ(onlySize(*viewfinder), QSize(17, 17)) << "the symbol at its own size";
    EXPECT_EQ(onlySize(*dot), QSize(10, 10)) << "the filled square at 8 points";

    // Drawn, not blank: some pixel of the mark is set.
    const QImage drawn = mark->pixmap(QSize(18, 18)).toImage();
    bool anyInk = false;
    for (int y = 0; y < drawn.height() && !anyInk; ++y)
        for (int x = 0; x < drawn.width() && !anyInk; ++x)
            anyInk = qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_TRUE(anyInk);
}

TEST(LookChoicesTest, everyAppIconHasItsOwnDrawing)
{
    QList<QImage> drawings;
    for (const AppIcon choice : allCases<AppIcon>()) {
        const auto icon = image(choice);
        ASSERT_TRUE(icon) << rawValue(choice).toStdString();
        EXPECT_FALSE(icon->isMask());
        const QImage drawn = icon->pixmap(QSize(64, 64)).toImage();
        EXPECT_FALSE(drawings.contains(drawn)) << rawValue(choice).toStdString() << " looks like another icon";
        drawings.append(drawn);
    }
}

} // namespace
} // namespace quorvel::test
