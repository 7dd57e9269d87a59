#include "sendlist/action_palette_view.h"
#include "palette_fixture.h"
#include "panels/bundled_fonts.h"
#include "panels/controls/keycap.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"

#include <QAbstractButton>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::test {
namespace {

class ActionPaletteViewTest : public PaletteTest {
protected:
    ActionPaletteViewTest()
    {
        startAgents();
        CustomAction first;
        first.id = QUuid::createUuid();
        first.name = QStringLiteral("Bug report");
        first.capture = AppAction::window;
        CustomAction second;
        second.id = QUuid::createUuid();
        second.capture = AppAction::screenshot;
        second.place = CustomAction::Place::clipboard();
        preferences.setCustomActions({first, second});
        desktop.defaults().set(QStringLiteral("lastAction"), QStringLiteral("record"));
    }

    std::unique_ptr<FloatingPanel> show(const std::shared_ptr<PaletteModel>& model, ColorScheme scheme,
                                        std::optional<qreal> visibleHeight = 900.0)
    {
        ActionPaletteView::Callbacks callbacks;
        callbacks.onRun = [this](AppAction action, bool more) { runs.append({action, more}); };
        callbacks.onClose = [this] { ++closes; };
        callbacks.onRunCustom = [this](const CustomAction& workflow) { workflows.append(workflow.id); };
        const ActionPaletteView::Services services{tips, targets, preferences.prompts(), scheme, visibleHeight};
        auto panel = std::make_unique<FloatingPanel>(desktop.screens(), scheme,
                                                     new ActionPaletteView(model, callbacks, services));
        panel->centerOnScreen(false);
        return panel;
    }

    static ActionPaletteView* viewOf(const FloatingPanel& panel)
    {
        return static_cast<ActionPaletteView*>(panel.content());
    }

    static void click(QWidget* widget, QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }

    static void enter(QWidget* widget)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(widget, &event);
    }

    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    QList<std::pair<AppAction, bool>> runs;
    QList<QUuid> workflows;
    int closes = 0;
};

TEST_F(ActionPaletteViewTest, hoverSelectsAndClicksRunTheRowUnderThePointer)
{
    const auto model = make();
    const auto panel = show(model, ColorScheme::light);
    ActionPaletteView* view = viewOf(*panel);
    ASSERT_EQ(model->suggested(), AppAction::record);

    // Rows: 0 the suggestion, 1 and 2 the workflows, then the actions from row 3.
    QWidget* screenshot = view->rowWidget(3);
    ASSERT_NE(screenshot, nullptr);
    enter(screenshot);
    EXPECT_EQ(model->index(), 3);
    click(screenshot, QPointF(30, screenshot->height() / 2.0));
    enter(view->rowWidget(2));
    click(view->rowWidget(2), QPointF(30, 10));
    click(view->rowWidget(0, true), QPointF(30, 10));
    EXPECT_EQ(runs, (QList<std::pair<AppAction, bool>>{{AppAction::screenshot, false}, {AppAction::record, false}}));
    EXPECT_EQ(workflows, QList<QUuid>{model->customs().at(1).id});
    EXPECT_EQ(model->index(), 2) << "leaving a row keeps the selection";
}

TEST_F(ActionPaletteViewTest, theMoreOptionsButtonRunsWithTheBarOnlyOnTheSelectedRow)
{
    const auto model = make();
    const auto panel = show(model, ColorScheme::light);
    QWidget* screenshot = viewOf(*panel)->rowWidget(3);
    const QPointF nearTheKey(screenshot->width() - 80, screenshot->height() / 2.0);
    click(screenshot, nearTheKey); // not selected: the button is not there
    model->setIndex(3);
    click(screenshot, nearTheKey);
    EXPECT_EQ(runs, (QList<std::pair<AppAction, bool>>{{AppAction::screenshot, false}, {AppAction::screenshot, true}}));
}

TEST_F(ActionPaletteViewTest, theDestinationButtonWalksTheStopsAndWrapsToTheFirst)
{
    const auto model = make();
    const auto panel = show(model, ColorScheme::light);
    const auto destination = [&panel]() -> QAbstractButton* {
        for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>())
            if (candidate->accessibleName().startsWith(QLatin1String("Send to")) && candidate->isVisible())
                return candidate;
        return nullptr;
    };
    ASSERT_NE(destination(), nullptr);
    EXPECT_EQ(destination()->accessibleName(), QStringLiteral("Send to ChatGPT"));
    model->setStopIndex(int(model->stops().size()) - 1);
    destination()->click();
    EXPECT_EQ(model->stopIndex(), 0);
    destination()->click();
    EXPECT_EQ(model->stopIndex(), 1);
    EXPECT_EQ(destination()->accessibleName(), QStringLiteral("Send to Claude"));
    // The key that walks the stops reads as a Linux keyboard labels it.
    EXPECT_EQ(quorvel::destinationKeycap().text, QStringLiteral("Tab"));
}

TEST_F(ActionPaletteViewTest, aLongListScrollsTheSelectedRowIntoView)
{
    const auto model = make();
    const auto panel = show(model, ColorScheme::light, 500.0); // a limit of 300 points
    ActionPaletteView* view = viewOf(*panel);
    ASSERT_TRUE(view->scrolls());
    auto* area = panel->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->height(), 300);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    model->setIndex(model->rowCount() - 1);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);

    const auto tall = show(make(), ColorScheme::light, 1400.0);
    EXPECT_FALSE(viewOf(*tall)->scrolls());
}

TEST_F(ActionPaletteViewTest, theFooterCountsWhatWaitsUnlessItGoesToTheClipboard)
{
    const auto texts = [](const FloatingPanel& panel) {
        QStringList all;
        for (const QLabel* label : panel.findChildren<QLabel*>())
            all.append(label->text());
        return all;
    };
    const auto model = make(std::nullopt, 3);
    const auto panel = show(model, ColorScheme::light);
    EXPECT_TRUE(texts(*panel).contains(QStringLiteral("3 things waiting")));
    model->setStopIndex(int(model->stops().indexOf(PaletteStop::clipboard())));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old rows
    EXPECT_FALSE(texts(*panel).contains(QStringLiteral("3 things waiting")));
    EXPECT_EQ(texts(*show(make(std::nullopt, 1), ColorScheme::dark)).count(QStringLiteral("1 thing waiting")), 1);
}

TEST_F(ActionPaletteViewTest, overAFileManagerTheFileRowNamesTheSelectedFiles)
{
    const auto model = make(app(QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files")));
    ASSERT_EQ(model->suggested(), AppAction::file);
    const auto panel = show(model, ColorScheme::light);
    ActionPaletteView* view = viewOf(*panel);
    EXPECT_EQ(view->rowWidget(0, true)->accessibleName(), QStringLiteral("Selected files"));
    const int file = 3 + int(model->actions().indexOf(AppAction::file));
    EXPECT_EQ(view->rowWidget(file)->accessibleName(), QStringLiteral("Selected files"));
    EXPECT_EQ(view->rowWidget(3)->accessibleName(), QStringLiteral("Area of the screen"));
}

// Pictures for a person to look at: a suggestion, two workflows, eleven actions and two
// things waiting, the screenshot row selected, in both looks.
TEST_F(ActionPaletteViewTest, savesPicturesOfTheListInBothLooks)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    clipboard = QStringLiteral("https://example.org/notes");
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const auto model = make(std::nullopt, 2);
        model->loadContext();
        landResults();
        ASSERT_EQ(model->actions().size(), 11);
        model->setIndex(3);
        const auto panel = show(model, scheme);
        const QImage picture = panel->grab().toImage();
        const QString name =
            scheme == ColorScheme::light ? QStringLiteral("send_list_light.png") : QStringLiteral("send_list_dark.png");
        EXPECT_TRUE(picture.save(folder.filePath(name)));
    }
}

// Pictures with a long destination: the usual agent's focused chat has a long title.
TEST_F(ActionPaletteViewTest, savesPicturesOfAListToALongChatTitleInBothLooks)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const AppWindow chat{QStringLiteral("Planning the quarterly report for the whole sales team"),
                         QRectF(0, 0, 800, 600)};
    windows.insert(chatGPT, {chat, {QStringLiteral("Recipes"), QRectF(40, 40, 800, 600)}});
    focused = chat;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const auto model = make();
        model->loadContext();
        landResults();
        ASSERT_TRUE(model->destinationText().startsWith(QStringLiteral("ChatGPT · Planning")));
        const auto panel = show(model, scheme);
        // The key that walks the stops shows whole at the button's right end.
        QAbstractButton* destination = nullptr;
        for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>())
            if (candidate->accessibleName().startsWith(QLatin1String("Send to")))
                destination = candidate;
        ASSERT_NE(destination, nullptr);
        EXPECT_LE(destination->geometry().right(), destination->parentWidget()->width());
        const QImage button = destination->grab().toImage();
        const QColor face = keycapColors(false, scheme).face;
        const int capWidth = int(destinationKeycap().naturalSize().width());
        int facePixels = 0;
        for (int x = button.width() - 6 - capWidth; x < button.width(); ++x)
            for (int y = 0; y < button.height(); ++y)
                facePixels += button.pixelColor(x, y) == face;
        EXPECT_GT(facePixels, capWidth * 4) << "the Tab key is cut off";
        const QString name = scheme == ColorScheme::light ? QStringLiteral("send_list_long_destination_light.png")
                                                          : QStringLiteral("send_list_long_destination_dark.png");
        EXPECT_TRUE(panel->grab().toImage().save(folder.filePath(name)));
    }
}

} // namespace
} // namespace quorvel::test
