#include "simulated_page.h"

#include "capture/page/page_finder.h"
#include "support/forwarding_accessibility.h"

#include <QPainter>

namespace quorvel::test {
namespace {

QImage withNoise(QImage picture, const QRect& where, std::uint32_t seed)
{
    QPainter(&picture).drawImage(where.topLeft(), noisePage(where.width(), where.height(), seed));
    return picture;
}

QImage plain(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(250, 250, 250));
    return picture;
}

TEST(ScrolledRegion, findsWhatMovedWithoutTheBarStripAndWithPlainMargins)
{
    const QImage base = noisePage(400, 400, 1);
    struct Case {
        const char* name;
        QImage before;
        QImage after;
        int minSpan;
        std::optional<QRect> region;
    };
    const Case cases[] = {
        {"all of it", base, noisePage(400, 400, 2), 0, QRect(0, 0, 400, 400)},
        {"between fixed sidebars", base, withNoise(base, QRect(100, 0, 200, 400), 3), 0, QRect(100, 0, 200, 400)},
        {"between a fixed header and footer", base, withNoise(base, QRect(0, 100, 400, 200), 3), 0,
         QRect(0, 100, 400, 200)},
        {"a scroll bar fading in is left out", base,
         withNoise(withNoise(base, QRect(0, 0, 360, 400), 3), QRect(392, 0, 8, 400), 4), 0, QRect(0, 0, 360, 400)},
        {"widened over plain margins, less the minimum span at the edge", plain(400, 400),
         withNoise(plain(400, 400), QRect(40, 0, 320, 400), 3), 16, QRect(0, 0, 384, 400)},
        {"a thin strip at the right edge", base, withNoise(base, QRect(388, 0, 12, 400), 3), 0, std::nullopt},
        {"nothing moved", base, base, 0, std::nullopt},
        {"different sizes", base, noisePage(400, 396, 2), 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrolledRegion(c.before, c.after, c.minSpan), c.region) << c.name;
}

// The simulated tree, answering the element under a point as a test sets it.
class PointingAccessibility final : public ForwardingAccessibility {
public:
    explicit PointingAccessibility(Accessibility& tree)
        : ForwardingAccessibility(tree)
        , tree(tree)
    {
    }
    bool isAttributeSettable(const AXElement& element, const QString& name) override
    {
        return name == QStringLiteral("AXValue") && settable.contains(element);
    }
    std::optional<AXElement> elementAtPosition(const AXElement&, QPointF point) override
    {
        askedAt = point;
        return under.isNull() ? std::nullopt : std::optional(under);
    }

    Accessibility& tree;
    AXElement under;
    QList<AXElement> settable;
    QPointF askedAt;
};

class PageFinderTest : public SimDesktopTest {
protected:
    RunningApplication browser =
        desktop.apps().launch(QStringLiteral("org.example.browser"), QStringLiteral("Browser"));
    PointingAccessibility accessibility{desktop.accessibility()};
    PageControls controls{accessibility, desktop.eventPoster(), desktop.screens(),
                          [this](std::chrono::milliseconds pause) {
                              advance(pause);
                              return true;
                          }};
    const QRectF windowFrame{100, 50, 800, 600}; // top-left origin, as accessibility gives it
    AXElement window = addElement(QStringLiteral("AXWindow"), windowFrame);

    void SetUp() override
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        desktop.axTree().script(desktop.accessibility().applicationElement(browser.processIdentifier),
                                QStringLiteral("AXFocusedWindow"), AXValue(window));
        desktop.displays().setMouseLocation(QPointF(2000, 2000)); // outside the window
    }

    AXElement addElement(const QString& role, const QRectF& frame, const AXElement& parent = {})
    {
        const AXElement element = desktop.axTree().addWindow(browser.processIdentifier, role, frame);
        desktop.axTree().script(element, QStringLiteral("AXRole"), AXValue(role));
        if (!parent.isNull())
            desktop.axTree().script(element, QStringLiteral("AXParent"), AXValue(parent));
        return element;
    }

    // A scroll area with a settable bar at `barFrame` and content `contentHeight` tall.
    AXElement addScrollArea(const QRectF& frame, const QRectF& barFrame, double contentHeight, const AXElement& parent)
    {
        const AXElement area = addElement(QStringLiteral("AXScrollArea"), frame, parent);
        const AXElement bar = addElement(QStringLiteral("AXScrollBar"), barFrame, area);
        const AXElement content =
            addElement(QStringLiteral("AXGroup"), QRectF(frame.topLeft(), QSizeF(frame.width(), contentHeight)), area);
        desktop.axTree().script(area, QStringLiteral("AXChildren"), AXValue(QList<AXElement>{bar, content}));
        desktop.axTree().script(area, QStringLiteral("AXVerticalScrollBar"), AXValue(bar));
        desktop.axTree().script(bar, QStringLiteral("AXValue"), AXValue(0.3));
        accessibility.settable.append(bar);
        return area;
    }

    QRectF upward(const QRectF& topLeft) const { return fromQtGlobal(topLeft, desktop.screens()); }
    QPointF upward(QPointF topLeft) const { return fromQtGlobal(topLeft, desktop.screens()); }
};

TEST_F(PageFinderTest, choosesTheScrollBarMoverWhereTheTreeOffersOne)
{
    const RectSnapshot noPictures = [](const QRectF&) {
        return CaptureResult<QImage>(CaptureError::displayUnavailable);
    };
    struct Case {
        const char* name;
        QRectF barFrame;
        QRectF area;
        QPointF rest;
    };
    const QRectF pane(150, 100, 600, 500);
    const Case cases[] = {
        {"a bar on the right is left out of the area", QRectF(738, 100, 12, 500), QRectF(150, 100, 588, 500),
         QPointF(744, 350)},
        {"a bar on the left keeps the full width", QRectF(150, 100, 12, 500), pane, QPointF(156, 350)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AXElement area = addScrollArea(pane, c.barFrame, 2000, window);
        accessibility.under = addElement(QStringLiteral("AXStaticText"), QRectF(200, 200, 50, 20), area);
        const std::optional<PageMover> mover = findPageMover(browser.processIdentifier, controls, noPictures);
        ASSERT_TRUE(mover.has_value());
        EXPECT_EQ(accessibility.askedAt, windowFrame.center()); // the pointer was outside the window
        EXPECT_EQ(mover->scrollArea, area);
        EXPECT_FALSE(mover->bar.isNull());
        EXPECT_EQ(mover->area, upward(c.area));
        EXPECT_EQ(mover->rest, upward(c.rest));
        EXPECT_TRUE(mover->restsOnBar);
        EXPECT_EQ(mover->startValue, 0.3);
        ASSERT_TRUE(mover->window.has_value());
        EXPECT_EQ(mover->window->frame, upward(windowFrame));
        EXPECT_FALSE(mover->startView.has_value());
    }

    // Content only 4 points taller than the inner pane: its ancestor scrolls instead.
    const AXElement outer = addScrollArea(pane, QRectF(738, 100, 12, 500), 3000, window);
    const AXElement inner = addScrollArea(QRectF(200, 150, 300, 200), QRectF(488, 150, 12, 200), 204, outer);
    accessibility.under = inner;
    const std::optional<PageMover> mover = findPageMover(browser.processIdentifier, controls, noPictures);
    ASSERT_TRUE(mover.has_value());
    EXPECT_EQ(mover->scrollArea, outer);

    // A bar whose value cannot be set does not count; nothing else scrolls here.
    accessibility.settable.clear();
    EXPECT_FALSE(findPageMover(browser.processIdentifier, controls, noPictures).has_value());
}

TEST_F(PageFinderTest, findsThePartThatMovesUnderTheWheelWithoutATree)
{
    // The window shows a fixed 100-point toolbar above a page already at its top.
    const QRectF visible = upward(windowFrame);
    SimulatedPage page(desktop, noisePage(800, 3000, 8), visible);
    const QImage toolbar = noisePage(800, 100, 9);
    const RectSnapshot snapshot = [&](const QRectF& rect) -> CaptureResult<QImage> {
        EXPECT_EQ(rect, visible);
        QImage view = std::get<QImage>(page.shooter()());
        QPainter(&view).drawImage(QPoint(0, 0), toolbar);
        return view;
    };
    page.pointsPerClick = defaultPointsPerWheelClick;
    const std::optional<PageMover> mover = findPageMover(browser.processIdentifier, controls, snapshot);
    ASSERT_TRUE(mover.has_value());
    const QList<sim::SimEventPoster::WheelTurn>& turns = desktop.syntheticInput().wheelTurns();
    ASSERT_EQ(turns.size(), 2); // up moved nothing; down by half did
    EXPECT_GT(turns[0].clicks, 0);
    EXPECT_LT(turns[1].clicks, 0);
    EXPECT_TRUE(mover->bar.isNull());
    // The right edge loses the minimum span (16 points), where a bar would fade in.
    EXPECT_EQ(mover->area, upward(QRectF(100, 150, 784, 500)));
    EXPECT_EQ(mover->rest, mover->area.center());
    ASSERT_TRUE(mover->startView.has_value());
    EXPECT_EQ(mover->startView->size(), QSize(784, 500));
    EXPECT_EQ(mover->startViewNotches, turns[1].clicks); // below the user's place: no use going back

    // A window mostly off screen is not searched.
    desktop.axTree().script(window, QStringLiteral("AXPosition"), AXValue(QPointF(1400, 50)));
    EXPECT_FALSE(findPageMover(browser.processIdentifier, controls, snapshot).has_value());
}

} // namespace
} // namespace quorvel::test
