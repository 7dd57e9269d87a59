#include "capture/selector/overlay_view.h"
#include "capture/selector/region_frame.h"
#include "capture/selector/region_selector.h"
#include "capture/selector/selector_cursors.h"
#include "capture/selector/shaded_picture.h"
#include "capture_test_fixture.h"
#include "model/settings/capture_choices.h"
#include "model/settings/preferences.h"
#include "panels/panel/window_marks.h"
#include "panels/typeface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::test {
namespace {

// "text; [key*~] text; [esc] cancel!" with * lit, ~ cycles and ! cancels.
QString describe(const QList<HintPart>& parts)
{
    QStringList entries;
    for (const HintPart& part : parts) {
        QString entry;
        if (!part.key.isEmpty())
            entry = QStringLiteral("[%1%2%3] ")
                        .arg(part.key, part.lit ? QStringLiteral("*") : QString(),
                             part.cycles ? QStringLiteral("~") : QString());
        entries << entry + part.text + (part.cancels ? QStringLiteral("!") : QString());
    }
    return entries.join(QStringLiteral("; "));
}

// A picture in which every channel takes many values, so that any rounding shows.
QImage rampPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (x * 13 + y * 3) & 255, (x + y * 11) & 255));
    return picture;
}

// Counts the paints of the widgets it watches.
class OverlayPaints final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

QColor blackAt(qreal alpha)
{
    QColor color(Qt::black);
    color.setAlphaF(float(alpha));
    return color;
}

TEST(SelectorHintTest, eachStateShowsItsKeysWithLinuxNames)
{
    HintState plain{.windowsPickable = true};
    HintState full{.windowsPickable = true,
                   .dragPrompt = QStringLiteral("Drag over the page"),
                   .destination = QStringLiteral("Chat"),
                   .markupHint = true,
                   .flipsSend = true,
                   .afterPaste = AfterPaste::choose};
    HintState sound{.soundPicker = true, .recordingSound = RecordingSound::microphone};
    HintState soundOff{.soundPicker = true};
    HintState toSend{.windowsPickable = true,
                     .destination = QStringLiteral("Chat"),
                     .markupHint = true,
                     .afterPaste = AfterPaste::pasteAndSend};
    struct Case {
        const char* name;
        QList<HintPart> parts;
        const char* expected;
    };
    const QList<Case> cases = {
        {"area, plain", areaHint(plain), "Drag over an area; [space] pick a window; [esc] cancel!"},
        {"area, everything", areaHint(full),
         "Drag over the page; to Chat; [space] pick a window; [Shift] as you let go: mark it up; "
         "[Alt*] paste and send; [esc] cancel!"},
        {"area, sound on", areaHint(sound), "Drag over an area; [S*~] Sound: microphone; [esc] cancel!"},
        {"area, sound off", areaHint(soundOff), "Drag over an area; [S~] Sound: off; [esc] cancel!"},
        {"area, no picker", areaHint(HintState{}), "Drag over an area; [esc] cancel!"},
        {"window", windowHint(toSend),
         "Click a window; to Chat; [space] pick an area; [Shift] as you click: mark it up; [Alt] paste only; "
         "[esc] cancel!"},
        {"drag", dragHint(toSend),
         "[space] hold to move it; [Shift] as you let go: mark it up; [Alt] paste only; "
         "[Super] as you let go: copy only; [esc] cancel!"},
        {"drag, no window", dragHint(sound), "[space] hold to move it; [esc] cancel!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.parts), QString::fromUtf8(c.expected)) << c.name;
}

TEST(SelectorHintTest, thePillIsCentredAndItsChipsHugTheirParts)
{
    const HintLook light = HintLook::forScheme(ColorScheme::light);
    const HintLook dark = HintLook::forScheme(ColorScheme::dark);
    EXPECT_EQ(light.lit, dark.lit);
    EXPECT_NE(light.surface, dark.surface);

    const QFontMetricsF text(systemFont(13, QFont::Medium));
    const QFontMetricsF key(systemFont(11, QFont::Medium));
    const qreal width = 900, height = 200, bottom = 36;
    const QList<HintPart> parts = {
        HintPart{.key = {}, .text = QStringLiteral("Drag over an area"), .cycles = true},
        HintPart{.key = QStringLiteral("S"), .text = QStringLiteral("Sound: off"), .cycles = true}, escPart()};
    for (const HintLook& look : {light, dark}) {
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QList<QRectF> cycling;
        const auto cancel = drawHintLine(
            painter, height, parts, [&](QRectF rect) { cycling << rect; }, width, bottom, look);
        painter.end();

        ASSERT_TRUE(cancel.has_value());
        ASSERT_EQ(cycling.size(), 2);
        const qreal pillHeight = std::max(text.height(), 19.0) + 16;
        for (const QRectF& chip : {cycling[0], cycling[1], *cancel}) {
            EXPECT_DOUBLE_EQ(chip.y(), bottom + 3);
            EXPECT_DOUBLE_EQ(chip.height(), pillHeight - 6);
        }
        // No key: the text starts where the part starts. A one-letter key gets a 19-point cap.
        EXPECT_NEAR(cycling[0].width(), text.horizontalAdvance(parts[0].text) + 8, 0.01);
        EXPECT_NEAR(cycling[1].width(),
                    std::max(19.0, key.horizontalAdvance(QStringLiteral("S")) + 12) + 6 +
                        text.horizontalAdvance(parts[1].text) + 8,
                    0.01);
        EXPECT_NEAR(cycling[1].left() - cycling[0].right(), 18 - 8, 0.01);
        // Centred: as much room left of the first part as right of the last.
        EXPECT_NEAR(cycling[0].left() + 4, width - (cancel->right() - 4), 0.01);
        // The pill's own surface just inside its left end, halfway up (painter rows run down).
        const QPoint inside(int(cycling[0].left() + 4 - 7), int(height - (bottom + pillHeight / 2)));
        EXPECT_EQ(image.pixelColor(inside).rgb(), look.surface.rgb());
    }
}

TEST(SelectorOverlayTest, theSizeLabelStaysOnScreenAndCountsPixels)
{
    const QSizeF bounds(1440, 900), label(80, 16);
    struct Case {
        const char* name;
        QRectF local;
        QPointF origin;
    };
    const QList<Case> cases = {
        {"room above", QRectF(100, 100, 200, 100), QPointF(100, 206)},
        {"touching the top", QRectF(100, 800, 200, 100), QPointF(100, 900 - 16 - 12)},
        {"at the right edge", QRectF(1400, 100, 40, 40), QPointF(1440 - 80 - 16, 146)},
        {"at the left edge", QRectF(0, 100, 40, 40), QPointF(4, 146)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeLabelOrigin(c.local, label, bounds), c.origin) << c.name;
    EXPECT_EQ(sizeLabelText(QSizeF(100, 50), 2), QStringLiteral("200 × 100"));
    EXPECT_EQ(sizeLabelText(QSizeF(100.7, 50.2), 1), QStringLiteral("100 × 50"));
}

TEST(RegionFrameTest, frameAndHoleFollowTheAreaAndTheFirstScreenItTouches)
{
    const QList<ScreenInfo> screens = {{QStringLiteral("A"), QRectF(0, 0, 1000, 800), {}, 1},
                                       {QStringLiteral("B"), QRectF(1000, 0, 800, 600), {}, 1}};
    struct Case {
        const char* name;
        QList<ScreenInfo> screens;
        QRectF area;
        RegionFrameGeometry expected;
    };
    const QList<Case> cases = {
        {"dimmed on the second screen",
         screens,
         QRectF(1100, 100, 100, 50),
         {QRectF(1000, 0, 800, 600), QRectF(100, 100, 100, 50)}},
        {"dimmed across both",
         screens,
         QRectF(900, 100, 200, 50),
         {QRectF(0, 0, 1000, 800), QRectF(900, 100, 200, 50)}},
        {"dimmed, no screens", {}, QRectF(5, 6, 70, 80), {QRectF(5, 6, 70, 80), QRectF(0, 0, 70, 80)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(regionFrameGeometry(c.screens, c.area), c.expected) << c.name;
}

class OverlayDrawingTest : public CaptureTest {
protected:
    OverlayDrawingTest()
    {
        desktop.displays().setScreens({{QStringLiteral("Main"), QRectF(0, 0, 400, 300), {}, 2.0}});
        desktop.displays().setMouseLocation({1000, 1000}); // off this screen: no hint line
    }

    QImage render(OverlayView& view)
    {
        view.resize(400, 300);
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    static QImage backdropPicture()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(200, 100, 50));
        return picture;
    }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    RegionSelector selector{SelectorServices{
        context, freeze, desktop.workspace(), desktop.windowList(), preferences, desktop.inputGrab(), {}, {}, {}, {}}};
};

TEST_F(OverlayDrawingTest, theSelectionStaysClearAndTheRestIsShaded)
{
    OverlayView view(selector, QRectF(0, 0, 400, 300));
    view.backdrop = backdropPicture();
    view.accent = Qt::blue;
    view.selection = QRectF(100, 50, 150, 100); // y up: rows 150 to 250 of the picture
    const QImage image = render(view);
    const QColor inside = image.pixelColor(175, 200);
    EXPECT_NEAR(inside.red(), 200, 1);
    EXPECT_NEAR(inside.green(), 100, 1);
    const QColor outside = image.pixelColor(20, 280);
    EXPECT_NEAR(outside.red(), qRound(200 * 0.68), 1);
    EXPECT_NEAR(outside.green(), qRound(100 * 0.68), 1);
    EXPECT_EQ(image.pixelColor(99, 200), QColor(Qt::blue)); // the outline, one point outside
}

// Every frame is the whole screen, and one more is a whole screen more for a compositing
// manager to blend: showing the overlay and handing it the keyboard paints it once.
TEST_F(OverlayDrawingTest, anOverlayPaintsOnceAsItShowsAndTakesTheFocus)
{
    OverlayView view(selector, QRectF(0, 0, 400, 300));
    view.setWindowFlags(Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 400, 300);
    OverlayPaints paints;
    view.installEventFilter(&paints);
    view.showShaded();
    view.activateWindow();
    view.setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(eventually([&] { return view.hasFocus() && paints.count > 0; }));
    // Whatever else is on its way arrives meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(paints.count, 1);
}

TEST_F(OverlayDrawingTest, anOpaqueBufferGetsTheSamePixelsInOnePassAsInLayers)
{
    OverlayView view(selector, QRectF(0, 0, 400, 300), {.opaque = true});
    view.resize(400, 300);
    view.backdrop = rampPicture(view.size());
    view.accent = Qt::blue;
    for (const std::optional<QRectF>& selection : {std::optional<QRectF>(QRectF(100, 50, 150, 100)),
                                                   std::optional<QRectF>(), std::optional(QRectF(0, 280, 60, 20))}) {
        SCOPED_TRACE(selection ? "with a selection" : "without one");
        view.selection = selection;
        // A buffer like an X server's without a compositing manager takes the picture and
        // the shade in one pass; one with an alpha channel takes them in layers.
        QImage onePass(view.size(), QImage::Format_RGB32);
        view.render(&onePass, {}, {}, QWidget::DrawChildren);
        QImage layered(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&layered, {}, {}, QWidget::DrawChildren);
        ASSERT_EQ(onePass, layered.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(OverlayDrawingTest, withDimmingOffTheOverlayIsAlmostInvisibleButStillThere)
{
    OverlayView view(selector, QRectF(0, 0, 400, 300));
    view.shade = 0;
    view.selection = QRectF(100, 50, 150, 100);
    const QImage image = render(view);
    EXPECT_EQ(image.pixelColor(20, 280).alpha(), 1);
    EXPECT_EQ(image.pixelColor(175, 200).alpha(), 1);
}

TEST_F(OverlayDrawingTest, aSelectionOnAnotherScreenLeavesThisOneUniformlyShaded)
{
    OverlayView view(selector, QRectF(0, 0, 400, 300));
    view.selection = QRectF(500, 50, 150, 100);
    const QImage image = render(view);
    const QColor shade = image.pixelColor(0, 0);
    EXPECT_NEAR(shade.alphaF(), 0.32, 0.01);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixelColor(x, y), shade) << x << "," << y;
}

TEST_F(OverlayDrawingTest, onlyTheScreenUnderThePointerShowsTheHintLineAndItsChips)
{
    OverlayView view(selector, QRectF(0, 0, 400, 300));
    view.hint = QList<HintPart>{escPart()};
    render(view);
    EXPECT_FALSE(view.cancelRect().has_value());
    desktop.displays().setMouseLocation({200, 150});
    render(view);
    ASSERT_TRUE(view.cancelRect().has_value());
    EXPECT_DOUBLE_EQ(view.cancelRect()->y(), 36 + 3);
}

TEST_F(OverlayDrawingTest, theDimmedRegionFrameLeavesItsHoleClearAndRingsItInRed)
{
    RegionFrame frame(desktop.screens());
    frame.open(true, QRectF(100, 50, 150, 100)); // y up: rows 150 to 250 of the window
    ASSERT_EQ(frame.windows().size(), 1);
    QWidget* window = frame.windows().front();
    EXPECT_EQ(windowIdentifier(window), notCapturedIdentifier());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(window->size(), QSize(400, 300));
    QImage image(window->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    window->render(&image);
    EXPECT_NEAR(image.pixelColor(20, 20).alphaF(), 0.38, 0.01);
    EXPECT_EQ(image.pixelColor(175, 200).alpha(), 0);
    EXPECT_EQ(image.pixelColor(98, 200).red(), 255); // the ring, 2 points outside the hole
    frame.close();
    EXPECT_TRUE(frame.windows().isEmpty());
}

TEST(ShadedPictureTest, oneBlendedPassGivesThePixelsOfThePictureDrawnAndThenShaded)
{
    const QImage picture = rampPicture({96, 64});
    struct Case {
        const char* name;
        qreal shade;
        std::optional<QRect> hole;
        QRect area;
    };
    const Case cases[] = {
        {"a selection inside", 0.32, QRect(30, 20, 50, 30), picture.rect()},
        {"no selection", 0.32, std::nullopt, picture.rect()},
        {"dimming off", 0.004, QRect(30, 20, 50, 30), picture.rect()},
        {"a selection along the top edge", 0.32, QRect(0, 0, 96, 10), picture.rect()},
        {"a selection reaching past the corner", 0.32, QRect(70, 50, 40, 40), picture.rect()},
        {"only an exposed part", 0.32, QRect(30, 20, 50, 30), QRect(10, 5, 40, 30)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // As the overlay drew it in layers: the picture, the shade around the hole, the
        // faint black over the hole.
        QImage layered(picture.size(), QImage::Format_RGB32);
        {
            QPainter painter(&layered);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, picture);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (each.hole) {
                QPainterPath shaded;
                shaded.setFillRule(Qt::OddEvenFill);
                shaded.addRect(QRectF(picture.rect()));
                shaded.addRect(QRectF(*each.hole));
                painter.fillPath(shaded, blackAt(each.shade));
                painter.fillRect(*each.hole, blackAt(0.004));
            } else {
                painter.fillRect(picture.rect(), blackAt(each.shade));
            }
        }
        // In one pass, into a larger buffer at an offset, around which nothing is written.
        const QPoint offset(3, 2);
        QImage buffer(picture.size() + QSize(8, 8), QImage::Format_RGB32);
        buffer.fill(Qt::magenta);
        shadePicture(buffer, offset, picture, each.area, each.hole.value_or(QRect()), blackAt(each.shade).alpha(),
                     blackAt(0.004).alpha());
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x) {
                const QPoint at = QPoint(x, y) - offset;
                const QRgb expected = each.area.contains(at) ? layered.pixel(at) : QColor(Qt::magenta).rgb();
                ASSERT_EQ(buffer.pixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST(SelectorCursorTest, bothPointersAreCentredPixelArtWithAnOrangeMiddle)
{
    const QColor orange = QColor::fromRgbF(0.78f, 0.28f, 0.12f);
    for (const QCursor* cursor : {&areaCursor(), &windowCursor()}) {
        EXPECT_EQ(cursor->hotSpot(), QPoint(13, 13));
        const QImage image = cursor->pixmap().toImage();
        EXPECT_EQ(image.size(), QSize(26, 26));
        EXPECT_EQ(image.pixelColor(13, 13).rgb(), orange.rgb());
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    }
}

// Pictures of the selector over a desk scene, light and dark, for people to look at.
TEST_F(OverlayDrawingTest, savesPicturesOfTheSelectorInBothSchemes)
{
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    QImage scene(1200, 700, QImage::Format_RGB32);
    {
        QPainter painter(&scene);
        painter.fillRect(scene.rect(), QColor(70, 110, 150));
        painter.fillRect(QRect(120, 80, 700, 480), QColor(245, 245, 240));
        painter.fillRect(QRect(120, 80, 700, 30), QColor(210, 210, 205));
        for (int line = 0; line < 12; ++line)
            painter.fillRect(QRect(150, 140 + line * 32, 300 + (line * 97) % 330, 12), QColor(90, 90, 90));
    }
    desktop.displays().setScreens({{QStringLiteral("Main"), QRectF(0, 0, 1200, 700), {}, 2.0}});
    desktop.displays().setMouseLocation({600, 350});
    HintState state{.windowsPickable = true,
                    .destination = QStringLiteral("Chat"),
                    .markupHint = true,
                    .afterPaste = AfterPaste::pasteAndSend};
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        OverlayView view(selector, QRectF(0, 0, 1200, 700));
        view.look = HintLook::forScheme(scheme);
        view.accent = color(AccentChoice::ruby);
        view.backdrop = scene;
        view.hint = dragHint(state);
        view.selection = QRectF(140, 300, 420, 230);
        view.resize(1200, 700);
        QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&picture);
        const QString name =
            scheme == ColorScheme::light ? QStringLiteral("selector_light.png") : QStringLiteral("selector_dark.png");
        EXPECT_TRUE(picture.save(folder.filePath(name)));
    }
}

} // namespace
} // namespace quorvel::test
