#include "panels/panel/floating_panel.h"
#include "panels/paint.h"
#include "panels/panel/painted_shape.h"
#include "panels/panel/panel_geometry.h"
#include "panels/panel/window_marks.h"
#include "panels/rounded.h"
#include "support/sim_desktop_test.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace quorvel::test {
namespace {

// Content whose size the test sets, and which counts how often the panel measured it.
class SizedContent final : public QWidget {
public:
    explicit SizedContent(QSize size)
        : hint(size)
    {
    }
    QSize sizeHint() const override
    {
        ++measured;
        return hint;
    }
    QSize hint;
    mutable int measured = 0;
};

// Content that paints a rounded card over its whole size, as the panels' contents do.
class RoundedCard final : public QWidget {
public:
    explicit RoundedCard(QSize size) { resize(size); }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, rect(), 10, Qt::white);
    }
};

class FloatingPanelTest : public SimDesktopTest {
protected:
    FloatingPanel* makePanel(QWidget* content, ColorScheme scheme = ColorScheme::light)
    {
        panels.push_back(std::make_unique<FloatingPanel>(desktop.screens(), scheme, content));
        return panels.back().get();
    }
    std::vector<std::unique_ptr<FloatingPanel>> panels;
};

TEST_F(FloatingPanelTest, keepsTheColourSchemeItWasMadeWith)
{
    FloatingPanel* dark = makePanel(new QWidget, ColorScheme::dark);
    FloatingPanel* light = makePanel(new QWidget, ColorScheme::light); // made after the theme changed

    EXPECT_EQ(Paint::surface.in(dark->content()), QColor(36, 29, 22));
    EXPECT_EQ(dark->content()->palette().color(QPalette::WindowText), QColor(239, 232, 214));
    EXPECT_EQ(Paint::surface.in(light->content()), QColor(251, 246, 233));
    EXPECT_EQ(dark->colorScheme(), ColorScheme::dark);
}

// Where no compositing manager blends a window's translucent pixels with the screen, its
// clear corners would show black: the window is cut to its rounded card instead, and cut
// again when its content changes size.
TEST_F(FloatingPanelTest, aPaintedShapeFollowsTheCardOnlyWhereNothingBlendsIt)
{
    for (const bool blends : {true, false}) {
        SCOPED_TRACE(blends ? "blended" : "not blended");
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window.setAttribute(Qt::WA_TranslucentBackground);
        auto* card = new RoundedCard(QSize(200, 100));
        card->setParent(&window);
        window.resize(200, 100);
        keepPaintedShape(&window, card, [blends] { return blends; });
        window.show();
        if (blends) {
            EXPECT_TRUE(window.mask().isEmpty()) << "smooth corners where the desktop blends them";
            continue;
        }
        for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)})
            EXPECT_FALSE(window.mask().contains(corner)) << corner.x() << "," << corner.y();
        for (const QPoint inside : {QPoint(100, 50), QPoint(0, 50), QPoint(100, 0), QPoint(3, 3)})
            EXPECT_TRUE(window.mask().contains(inside)) << inside.x() << "," << inside.y();

        window.resize(300, 100); // then the content, as a panel lays it out
        card->resize(300, 100);
        EXPECT_TRUE(window.mask().contains(QPoint(250, 50)));
        EXPECT_FALSE(window.mask().contains(QPoint(299, 0)));
    }
}

// Every panel floats over other applications, so every one stays out of their pictures.
TEST_F(FloatingPanelTest, isLeftOutOfCaptures)
{
    FloatingPanel* panel = makePanel(new SizedContent(QSize(100, 40)));
    EXPECT_TRUE(notCapturedWindows().contains(panel));
}

TEST_F(FloatingPanelTest, escRunsOnlyTheEscapeActionAndLeavesThePanelShown)
{
    for (const bool hasAction : {true, false}) {
        SCOPED_TRACE(hasAction);
        auto* field = new QLineEdit;
        FloatingPanel* panel = makePanel(field);
        int escapes = 0;
        if (hasAction)
            panel->setOnEscape([&] { ++escapes; });
        panel->orderFront(true);

        QTest::keyClick(field, Qt::Key_Escape); // reaches the panel from the focused field
        QTest::keyClick(panel, Qt::Key_Escape);
        QTest::keyClick(panel, Qt::Key_Return);

        EXPECT_EQ(escapes, hasAction ? 2 : 0);
        EXPECT_TRUE(panel->isVisible());
    }
}

TEST_F(FloatingPanelTest, aPanelThatStaysInTheBackgroundNeverTakesTheFocus)
{
    QWidget front; // the window that has the focus, standing in for the application in front
    front.show();
    front.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(front.isActiveWindow());

    FloatingPanel* background = makePanel(new QLineEdit);
    background->setStaysInBackground(true);
    background->orderFront(true);
    background->activateWindow(); // asked once more, directly
    QCoreApplication::processEvents();
    EXPECT_TRUE(background->isVisible());
    EXPECT_FALSE(background->isActiveWindow());
    EXPECT_TRUE(front.isActiveWindow());

    FloatingPanel* ordinary = makePanel(new QLineEdit);
    ordinary->orderFront(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ordinary->isActiveWindow());
}

TEST_F(FloatingPanelTest, refitGeometry)
{
    const QRectF visible(0, 0, 1440, 875);
    const QRectF frame(100, 500, 200, 100);
    struct Case {
        const char* what;
        QSizeF fitting;
        std::optional<QRectF> visible;
        std::optional<QRectF> expected;
    };
    const Case cases[] = {
        {"half a point either way is ignored", {200.5, 99.5}, visible, std::nullopt},
        {"0.6 pt wider refits", {200.6, 100}, visible, QRectF(99.7, 500, 200.6, 100)},
        {"0.6 pt taller refits", {200, 100.6}, visible, QRectF(100, 499.4, 200, 100.6)},
        {"grows downwards from its top edge", {200, 300}, visible, QRectF(100, 300, 200, 300)},
        {"widens around its centre, never clamped", {2000, 100}, visible, QRectF(-800, 500, 2000, 100)},
        {"lifted to 8 pt above the visible bottom", {200, 595}, visible, QRectF(100, 8, 200, 595)},
        {"its top then stays 8 pt under the visible top", {200, 900}, visible, QRectF(100, -33, 200, 900)},
        {"on no screen it only resizes", {200, 700}, std::nullopt, QRectF(100, -100, 200, 700)},
    };
    for (const Case& test : cases)
        EXPECT_EQ(refittedFrame(frame, test.fitting, test.visible), test.expected) << test.what;
}

TEST_F(FloatingPanelTest, aBurstOfChangesCostsOneRefitThatMeasuresTheLastSize)
{
    auto* content = new SizedContent({300, 120});
    FloatingPanel* panel = makePanel(content);
    panel->setFrame(QRectF(500, 600, 300, 120));
    panel->orderFront(false);
    const int measuredBefore = content->measured;

    for (const int height : {140, 160, 200}) {
        content->hint.setHeight(height);
        panel->scheduleFit();
        EXPECT_TRUE(panel->fitPending());
    }
    EXPECT_EQ(panel->frame(), QRectF(500, 600, 300, 120)); // nothing before the next turn
    settle();

    EXPECT_FALSE(panel->fitPending());
    EXPECT_EQ(content->measured - measuredBefore, 1);
    EXPECT_EQ(panel->frame(), QRectF(500, 520, 300, 200)); // the top edge stayed at 720
}

TEST_F(FloatingPanelTest, rowsAddedToAShownPanelCountAtOnce)
{
    // As the quick picker does when more destinations arrive: rows go into a nested layout
    // of the shown panel, which is placed again at once, before the loop turns.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    header->setFixedSize(300, 40);
    column->addWidget(header);
    auto* rowArea = new QWidget;
    auto* rows = new QVBoxLayout(rowArea);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(rowArea);
    FloatingPanel* panel = makePanel(content);
    panel->centerOnScreen(false);
    ASSERT_EQ(panel->size(), QSize(300, 40));

    for (int row = 0; row < 3; ++row) {
        auto* line = new QWidget;
        line->setFixedSize(300, 30);
        rows->addWidget(line);
    }
    panel->centerOnScreen(false);
    EXPECT_EQ(panel->size(), QSize(300, 130));
    settle();
    EXPECT_EQ(panel->size(), QSize(300, 130));
    EXPECT_EQ(rowArea->geometry(), QRect(0, 40, 300, 90));
}

TEST_F(FloatingPanelTest, aRefitNearTheBottomLiftsThePanelOnItsScreen)
{
    auto* content = new SizedContent({200, 100});
    FloatingPanel* panel = makePanel(content);
    panel->setFrame(QRectF(600, 20, 200, 100));

    content->hint = QSize(200, 300);
    panel->refit();
    EXPECT_EQ(panel->frame(), QRectF(600, 8, 200, 300));
}

TEST_F(FloatingPanelTest, followsItsModelUntilOrderedOut)
{
    auto* content = new SizedContent({200, 100});
    FloatingPanel* panel = makePanel(content);
    QObject model; // its name changes stand for the model's changes
    panel->follow(&model, &QObject::objectNameChanged);
    panel->setFrame(QRectF(600, 400, 200, 100));
    panel->orderFront(false);

    content->hint = QSize(200, 150);
    model.setObjectName(QStringLiteral("one more row"));
    settle();
    EXPECT_EQ(panel->frame(), QRectF(600, 350, 200, 150));

    panel->hide();
    EXPECT_FALSE(panel->isFollowing());
    model.setObjectName(QStringLiteral("another row"));
    EXPECT_FALSE(panel->fitPending());
}

TEST_F(FloatingPanelTest, theScreenUnderTheMouse)
{
    // A main screen and one to its right, sharing the edge at x = 1440.
    desktop.displays().setScreens({{QStringLiteral("main"), {0, 0, 1440, 900}, {0, 0, 1440, 875}, 2},
                                   {QStringLiteral("side"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}, 1}});
    struct Case {
        QPointF mouse;
        QString screen;
    };
    const Case cases[] = {
        {{1440, 300}, QStringLiteral("side")}, // the shared edge is the side screen's left edge
        {{1439.5, 300}, QStringLiteral("main")},  {{0, 0}, QStringLiteral("main")},
        {{2000, 1079.5}, QStringLiteral("side")}, {{200, 1000}, QStringLiteral("main")}, // on no screen: the main one
        {{3360, 10}, QStringLiteral("main")}, // the side screen's right edge is outside it
        {{1000, 900}, QStringLiteral("main")}, // and so is the main screen's top edge
    };
    for (const Case& test : cases) {
        desktop.displays().setMouseLocation(test.mouse);
        const auto screen = screenUnderMouse(desktop.screens());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->name, test.screen) << test.mouse.x() << "," << test.mouse.y();
    }

    desktop.displays().setScreens({});
    EXPECT_FALSE(screenUnderMouse(desktop.screens()));
}

} // namespace
} // namespace quorvel::test
