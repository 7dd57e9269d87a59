#include "review/markup/markup_view.h"

#include "capture/png_encoding.h"
#include "panels/bundled_fonts.h"
#include "panels/controls/styled_button.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/tip_center.h"
#include "review/markup/markup_canvas.h"
#include "review/markup/markup_model.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace quorvel::test {
namespace {

// Something that looks like a screen: a window with a title bar and lines of text.
QByteArray screenLikePicture()
{
    QImage picture(QSize(1600, 900), QImage::Format_ARGB32);
    picture.fill(QColor(236, 239, 244));
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 1600, 60), QColor(52, 58, 70));
    for (int line = 0; line < 14; ++line)
        painter.fillRect(QRect(120, 120 + line * 52, 700 + (line * 137) % 600, 22), QColor(120, 130, 150));
    painter.fillRect(QRect(1100, 520, 380, 240), QColor(40, 120, 200));
    painter.end();
    return *encodePNG(picture);
}

class MarkupViewTest : public SimDesktopTest {
protected:
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    std::unique_ptr<MarkupModel> model = MarkupModel::fromData(screenLikePicture());
    QList<Payload> pasted;
    int cancels = 0;

    std::unique_ptr<FloatingPanel> show(ColorScheme scheme)
    {
        auto* view = new MarkupView(MarkupView::Fields{*model, QSizeF(800, 450),
                                                       [this](const Payload& payload) { pasted.append(payload); },
                                                       [this] { ++cancels; }, tips, scheme});
        auto panel = std::make_unique<FloatingPanel>(desktop.screens(), scheme, new PanelChrome(view));
        panel->centerOnScreen(false);
        return panel;
    }
    static MarkupView* viewOf(const FloatingPanel& panel) { return panel.findChild<MarkupView*>(); }
    static QAbstractButton* buttonNamed(const FloatingPanel& panel, const QString& name)
    {
        for (auto* button : panel.findChildren<QAbstractButton*>())
            if (button->accessibleName() == name || button->text() == name)
                return button;
        return nullptr;
    }

    void drawEveryTool()
    {
        const struct {
            Mark::Kind kind;
            QPointF from;
            QPointF to;
        } strokes[] = {
            {Mark::Kind::highlight, {0.07, 0.2}, {0.5, 0.27}},
            {Mark::Kind::box, {0.68, 0.56}, {0.94, 0.86}},
            {Mark::Kind::hide, {0.07, 0.62}, {0.4, 0.7}},
            {Mark::Kind::arrow, {0.45, 0.45}, {0.66, 0.6}},
        };
        for (const auto& stroke : strokes) {
            model->chooseTool(stroke.kind);
            model->mouseDown(stroke.from);
            model->mouseUp(stroke.to);
        }
        model->chooseTool(Mark::Kind::text);
        model->mouseDown({0.55, 0.08});
        model->setLabelText(QStringLiteral("This one"));
        model->finishTyping();
        model->mouseDown({0.1, 0.32});
        model->setLabelText(QStringLiteral("Typing"));
    }
};

TEST_F(MarkupViewTest, buttonsDriveTheModelAndPasteHandsOnThePicture)
{
    ASSERT_TRUE(model);
    const auto panel = show(ColorScheme::light);
    QAbstractButton* undo = buttonNamed(*panel, QStringLiteral("Undo"));
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->isEnabled()) << "nothing to undo";

    QAbstractButton* hide = buttonNamed(*panel, QStringLiteral("Hide"));
    ASSERT_TRUE(hide);
    hide->click();
    EXPECT_EQ(model->tool(), Mark::Kind::hide);

    // A drag on the canvas, through real mouse events.
    MarkupCanvas* canvas = viewOf(*panel)->canvas();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(canvas, QPoint(300, 200));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(400, 225));
    ASSERT_EQ(model->marks().size(), 1);
    EXPECT_EQ(model->marks().first().from, QPointF(0.125, 100.0 / 450));
    EXPECT_EQ(model->marks().first().to, QPointF(0.5, 0.5));
    EXPECT_TRUE(undo->isEnabled());

    buttonNamed(*panel, QStringLiteral("Paste"))->click();
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(std::get<Payload::Image>(pasted.first().value()).pixelSize, QSizeF(1600, 900));
    EXPECT_EQ(cancels, 0);
    buttonNamed(*panel, QStringLiteral("Cancel"))->click();
    buttonNamed(*panel, QStringLiteral("Close"))->click();
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(panel->isVisible()) << "the view never closes its panel";
}

TEST_F(MarkupViewTest, theLabelFieldSitsBelowTheLabelInsideThePicture)
{
    const auto panel = show(ColorScheme::light);
    QLineEdit* field = viewOf(*panel)->labelField();
    EXPECT_FALSE(field->isVisible());
    struct Case {
        QPointF at;
        QPoint field;
    };
    // The area is 800 by 450: x at most 800 - 244, y at most 450 - 34.
    for (const Case& c : {Case{{0.25, 0.5}, {200, 255}}, Case{{0.9, 0.1}, {556, 75}}, Case{{0.1, 0.99}, {80, 416}}}) {
        model->chooseTool(Mark::Kind::text);
        model->mouseDown(c.at);
        EXPECT_TRUE(field->isVisible());
        EXPECT_EQ(field->pos(), c.field);
        EXPECT_EQ(field->width(), 240);
        QTest::keyClicks(field, QStringLiteral("ok"));
        EXPECT_EQ(model->marks().last().text, QStringLiteral("ok")) << "every keystroke reaches the label";
        model->endTyping();
        EXPECT_FALSE(field->isVisible());
    }
}

// Pictures of the editor with every tool used and a label being typed, in both looks.
TEST_F(MarkupViewTest, savesPicturesOfTheEditor)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    drawEveryTool();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        model->chooseTool(Mark::Kind::box);
        model->chooseTool(Mark::Kind::text);
        model->mouseDown({0.1, 0.32});
        model->setLabelText(QStringLiteral("Typing"));
        const auto panel = show(scheme);
        QCoreApplication::processEvents();
        const QImage picture = panel->grab().toImage();
        const QString suffix = scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        EXPECT_TRUE(picture.save(folder.filePath(QStringLiteral("markup_editor_") + suffix + QStringLiteral(".png"))));
        model->undo();
    }
}

} // namespace
} // namespace quorvel::test
