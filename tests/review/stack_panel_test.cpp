#include "input/hotkey_center.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/tip_center.h"
#include "review/stack/stack_model.h"
#include "review/stack/stack_view.h"
#include "support/sim_desktop_test.h"

#include <QAbstractButton>
#include <QDir>
#include <QPainter>

namespace quorvel::test {
namespace {

Payload textItem(int number)
{
    return Payload::Text{QStringLiteral("item %1").arg(number)};
}

QList<Payload> textItems(int count)
{
    QList<Payload> items;
    for (int i = 1; i <= count; ++i)
        items.append(textItem(i));
    return items;
}

QImage picture(QColor colour)
{
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

Payload::Image pictureItem(QColor colour)
{
    QByteArray png;
    png.append(colour.name().toLatin1()); // the test's thumbnail reader reads the colour back
    return Payload::Image{png, QSizeF(160, 100), std::nullopt};
}

StackChipSources chipSources()
{
    StackChipSources sources;
    sources.thumbnail = [](const Payload& payload) -> std::optional<QImage> {
        const auto& image = std::get<Payload::Image>(payload.value());
        const QColor colour(QString::fromLatin1(image.png));
        if (!colour.isValid())
            return std::nullopt;
        return picture(colour);
    };
    sources.isPrivate = [](const QString& text) { return text.startsWith(QStringLiteral("secret")); };
    return sources;
}

TEST(StackChipsTest, theNewestSixGetChipsAndTheRestAreCounted)
{
    const struct {
        int count;
        const char* first; // the text of the first chip
        const char* overflow; // empty for none
        const char* countText;
    } cases[] = {
        {1, "item 1", "", "1 thing"},
        {6, "item 1", "", "6 things"},
        {7, "item 2", "+1", "7 things"},
        {20, "item 15", "+14", "20 things"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.count);
        const QList<StackChip> chips = stackChips(textItems(example.count), chipSources());
        ASSERT_EQ(chips.size(), std::min(example.count, stackChipCount));
        EXPECT_EQ(chips.first().text, QString::fromLatin1(example.first));
        EXPECT_EQ(chips.last().text, QStringLiteral("item %1").arg(example.count)) << "newest last";
        const std::optional<QString> overflow = stackOverflowText(example.count);
        EXPECT_EQ(overflow.value_or(QString()), QString::fromLatin1(example.overflow));
        EXPECT_EQ(stackCountText(example.count), QString::fromLatin1(example.countText));
    }
}

TEST(StackChipsTest, eachKindHasItsChipAndPrivateTextIsHidden)
{
    const QList<Payload> items{
        pictureItem(Qt::red),
        Payload::Image{QByteArray("not a colour"), QSizeF(1, 1), std::nullopt}, // no thumbnail: no chip
        Payload::Video{QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp4")), true},
        Payload::Files{{QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))}},
        Payload::Link{QStringLiteral("Notes"), QStringLiteral("https://example.org")},
        Payload::Text{QStringLiteral("secret 1234")},
    };
    const QList<StackChip> chips = stackChips(items, chipSources());
    ASSERT_EQ(chips.size(), 5);
    EXPECT_EQ(chips.at(0).kind, StackChip::Kind::picture);
    EXPECT_EQ(chips.at(0).picture.pixelColor(0, 0), QColor(Qt::red));
    const struct {
        const char* symbol;
        const char* word;
    } symbols[] = {{"film", "Video"}, {"doc", "Files"}, {"link", "Page"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chips.at(i + 1).kind, StackChip::Kind::symbol);
        EXPECT_EQ(chips.at(i + 1).symbol, QString::fromLatin1(symbols[i].symbol));
        EXPECT_EQ(chips.at(i + 1).word, QString::fromLatin1(symbols[i].word));
    }
    EXPECT_EQ(chips.at(4).text, QStringLiteral("Hidden"));
}

class StackPanelTest : public SimDesktopTest {
protected:
    std::unique_ptr<FloatingPanel> show(ColorScheme scheme = ColorScheme::light)
    {
        auto* view = new StackView({model, [this] { ++sends; }, [this] { ++clears; }, [this] { ++hides; }},
                                   {center, desktop.keyboardLayout(), preferences, tips, scheme, chipSources()});
        auto panel = std::make_unique<FloatingPanel>(desktop.screens(), scheme, new PanelChrome(view));
        panel->placeAtRightEdge(preferences.panelCorner());
        return panel;
    }

    static StackView* viewOf(const FloatingPanel& panel) { return panel.content()->findChild<StackView*>(); }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    HotkeyCenter center{{desktop.hotKeys(), preferences, desktop.defaults(), desktop.systemShortcuts(),
                         desktop.workspace(), desktop.scheduler()}};
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    StackModel model;
    int sends = 0;
    int clears = 0;
    int hides = 0;
};

TEST_F(StackPanelTest, followsTheItemsAndTheSendListShortcut)
{
    model.setItems(textItems(1));
    const auto panel = show();
    StackView* view = viewOf(*panel);
    EXPECT_EQ(view->countText(), QStringLiteral("1 thing"));

    model.setItems(textItems(7));
    EXPECT_EQ(view->countText(), QStringLiteral("7 things"));
    EXPECT_EQ(view->chips().size(), stackChipCount);
    EXPECT_EQ(view->overflowText(), QStringLiteral("+1"));

    ASSERT_FALSE(
        center.setShortcut(Shortcut{49 /* Space */, modifierMask::command | modifierMask::shift}, AppAction::palette));
    EXPECT_EQ(view->shortcutText(), QStringLiteral("Ctrl+Shift+Space"));
    ASSERT_FALSE(center.setShortcut(std::nullopt, AppAction::palette));
    EXPECT_EQ(view->shortcutText(), QStringLiteral("Your shortcut"));
}

TEST_F(StackPanelTest, itsButtonsCallTheirClosures)
{
    model.setItems(textItems(2));
    const auto panel = show();
    viewOf(*panel)->sendButton()->click();
    viewOf(*panel)->clearButton()->click();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(hides, 0);
}

TEST_F(StackPanelTest, picturesOfThePanelWithSevenItems)
{
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    model.setItems({
        Payload::Text{QStringLiteral("the first thing, long gone")},
        pictureItem(QColor(70, 110, 160)),
        Payload::Text{QStringLiteral("Why does the importer drop the last row of every sheet?")},
        Payload::Video{QUrl::fromLocalFile(QStringLiteral("/tmp/Quorvel Recording.mp4")), true},
        Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))},
        Payload::Link{QStringLiteral("Release notes"), QStringLiteral("https://example.org/notes")},
        Payload::Text{QStringLiteral("secret token 8842")},
    });
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const auto panel = show(scheme);
        const QString name = scheme == ColorScheme::light ? QStringLiteral("stack_panel_light.png")
                                                          : QStringLiteral("stack_panel_dark.png");
        EXPECT_TRUE(panel->grab().toImage().save(folder.filePath(name)));
    }
}

} // namespace
} // namespace quorvel::test
