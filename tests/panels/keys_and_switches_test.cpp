#include "color_printer.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/switch_row.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLayout>
#include <QTest>

namespace quorvel {
namespace {

struct MetricsCase {
    qreal size;
    std::optional<qreal> height;
    KeycapMetrics expected;
};

TEST(Keycap, everyMeasureFollowsItsSize)
{
    const MetricsCase cases[] = {
        {9, std::nullopt, {6.3, 3.42, 4.5, 1.44, 0}},
        {12, 30, {8.4, 4.56, 6, 1.92, 28.08}},
        {20, std::nullopt, {14, 7.6, 10, 3.2, 0}},
    };
    for (const MetricsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        const KeycapMetrics metrics = keycapMetrics(c.size, c.height);
        EXPECT_NEAR(metrics.horizontalPadding, c.expected.horizontalPadding, 1e-9);
        EXPECT_NEAR(metrics.verticalPadding, c.expected.verticalPadding, 1e-9);
        EXPECT_NEAR(metrics.radius, c.expected.radius, 1e-9);
        EXPECT_NEAR(metrics.lip, c.expected.lip, 1e-9);
        EXPECT_NEAR(metrics.leastFaceHeight, c.expected.leastFaceHeight, 1e-9);
    }
}

TEST(Keycap, aGivenHeightIsTheLeastOverallHeight)
{
    const KeycapFace tall{QStringLiteral("K"), false, 12, 30};
    EXPECT_NEAR(tall.naturalSize().height(), 30, 1e-9) << "face 28.08 plus the 1.92 lip";
    const KeycapFace natural{QStringLiteral("K"), false, 12};
    EXPECT_LT(natural.naturalSize().height(), 30);
    EXPECT_GT(tall.naturalSize().width(), 2 * 8.4);
}

TEST(Keycap, litAndUnlitCapsTakeTheirColours)
{
    const KeycapColors lit = keycapColors(true, ColorScheme::dark);
    EXPECT_EQ(lit.text, QColor(251, 246, 233));
    EXPECT_EQ(lit.face, QColor(200, 72, 31));
    EXPECT_EQ(lit.border, QColor(200, 72, 31));
    EXPECT_EQ(lit.lip, QColor(138, 46, 16)) << "a lit lip is fully opaque";

    const KeycapColors unlit = keycapColors(false, ColorScheme::light);
    EXPECT_EQ(unlit.text, QColor(43, 35, 27));
    EXPECT_EQ(unlit.face, QColor(239, 232, 214));
    EXPECT_EQ(unlit.border, QColor(214, 204, 181));
    QColor mutedLip(101, 89, 74);
    mutedLip.setAlphaF(0.55);
    EXPECT_EQ(unlit.lip, mutedLip);
    EXPECT_EQ(keycapColors(false, ColorScheme::dark).face, QColor(49, 41, 31));
}

TEST(KeyHints, translateTheirTextsButNeverTheKeys)
{
    test::ScopedTranslations polish({{QStringLiteral("Return"), QStringLiteral("wrong")},
                                     {QStringLiteral("Cancel a send"), QStringLiteral("Anuluj w chwili")}});
    KeyHints hints({{{QStringLiteral("Ctrl"), QStringLiteral("Return")}, QStringLiteral("Cancel a send")}});
    const auto* hint = hints.findChild<KeyHint*>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->accessibleName(), QStringLiteral("Anuluj w\u00A0chwili"));
    EXPECT_EQ(hint->caps().keys, (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Return")}));

    Keycap cap({QStringLiteral("Return")});
    EXPECT_EQ(cap.face().text, QStringLiteral("Return"));
    EXPECT_EQ(cap.accessibleName(), QStringLiteral("Return"));
}

TEST(KeyChord, drawsEachKeyOnItsOwnCapWithGapsBetween)
{
    const QStringList keys{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("2")};
    const KeycapRow row{keys, false, 12};
    qreal capsWidth = 0;
    for (const QString& key : keys)
        capsWidth += KeycapFace{key, false, 12}.naturalSize().width();
    EXPECT_NEAR(row.naturalSize().width(), capsWidth + 2 * 3.6, 1e-9);
    const KeycapFace two{QStringLiteral("2"), false, 12};
    EXPECT_NEAR(row.naturalSize().height(), two.naturalSize().height(), 1e-9);
    EXPECT_EQ(KeycapRow{}.naturalSize(), QSizeF(0, 0));

    KeyChord chord(row);
    EXPECT_EQ(chord.accessibleName(), QStringLiteral("Ctrl+Shift+2"));
    chord.resize(chord.sizeHint());
    const QImage drawn = chord.grab().toImage();
    // Across the middle of the caps: a face, then the background of the gap (as in the
    // rounded-off corner), three times over.
    const QRgb background = drawn.pixel(0, 0);
    int caps = 0;
    bool onCap = false;
    for (int x = 0; x < drawn.width(); ++x) {
        const bool face = drawn.pixel(x, drawn.height() / 2) != background;
        caps += face && !onCap ? 1 : 0;
        onCap = face;
    }
    EXPECT_EQ(caps, 3);

    chord.setLit(true);
    EXPECT_TRUE(chord.caps().lit);
    for (const KeycapFace& face : chord.caps().faces())
        EXPECT_TRUE(face.lit) << face.text.toStdString();
}

TEST(KeyHints, withoutPairsDrawAnEmptyRow)
{
    KeyHints hints({});
    EXPECT_EQ(hints.findChild<KeyHint*>(), nullptr);
    EXPECT_EQ(hints.sizeHint().width(), 0);
}

TEST(CancelKey, showsEscHighlightsOnHoverAndRunsItsActionOncePerClick)
{
    int runs = 0;
    CancelKey cancel(QStringLiteral("Cancel"), [&] { ++runs; });
    cancel.resize(cancel.sizeHint());
    cancel.show();
    const auto* hint = cancel.findChild<KeyHint*>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->geometry().topLeft(), QPoint(6, 3)) << "padded 6 and 3";
    EXPECT_EQ(cancel.sizeHint(), hint->sizeHint() + QSize(12, 6));
    EXPECT_EQ(cancel.accessibleName(), QStringLiteral("Cancel"));
    EXPECT_EQ(hint->caps().keys, QStringList{QStringLiteral("Esc")});

    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&cancel, &enter);
    EXPECT_TRUE(cancel.isHovered());
    QTest::mouseClick(&cancel, Qt::LeftButton, {}, hint->geometry().center());
    EXPECT_EQ(runs, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&cancel, &leave);
    EXPECT_FALSE(cancel.isHovered());

    QTest::keyClick(&cancel, Qt::Key_Escape);
    EXPECT_EQ(runs, 1) << "the button binds no key";
}

class SwitchRowTest : public testing::Test {
protected:
    SwitchRowTest()
    {
        row.resize(360, row.sizeHint().height());
        row.show();
    }

    SwitchRow row{QStringLiteral("Show the Send list at the pointer")};
};

TEST_F(SwitchRowTest, aClickAnywhereInTheRowToggles)
{
    const auto* label = row.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QPoint places[] = {
        label->geometry().center(), // the label
        QPoint(label->geometry().right() + 30, row.height() / 2), // the space
        row.switchRect().center().toPoint(), // the switch
    };
    bool on = false;
    for (const QPoint& place : places) {
        QTest::mouseClick(&row, Qt::LeftButton, {}, place);
        on = !on;
        EXPECT_EQ(row.isChecked(), on) << place.x();
        EXPECT_EQ(row.knobTarget(), on ? 1 : 0) << "the knob slides to the other end";
    }
}

TEST_F(SwitchRowTest, drawsItsSwitchAtTheTrailingEdge)
{
    EXPECT_EQ(row.switchRect().size(), QSizeF(36, 21));
    EXPECT_EQ(row.switchRect().right(), row.width());
    const auto* label = row.findChild<QLabel*>();
    const int leastGap = 12 + 2 * row.layout()->spacing(); // the spacing on each side of the space
    EXPECT_GE(row.switchRect().left() - label->geometry().right(), leastGap) << "at least 12 points of space";

    // At its narrowest the space keeps its 12 points: the label never runs into the switch.
    row.resize(row.minimumSizeHint().width(), row.height());
    QApplication::sendPostedEvents();
    EXPECT_EQ(row.switchRect().right(), row.width());
    EXPECT_EQ(label->width(), label->sizeHint().width()) << "the label is not cut either";
    EXPECT_GE(row.switchRect().left() - (label->geometry().right() + 1), leastGap);
}

TEST_F(SwitchRowTest, hoveringAndValueFollowThePointerAndTheState)
{
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.isHovered());

    test::ScopedTranslations polish({{QStringLiteral("On"), QStringLiteral("Wł.")}});
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Off"));
    row.setChecked(true);
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Wł."));
    EXPECT_TRUE(element->state().checked);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Show the Send list at the pointer"));
}

} // namespace
} // namespace quorvel
