#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/typeface.h"
#include "support/translation_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// Lays a widget out at a width without showing it on screen.
void layOut(QWidget& widget, int width)
{
    widget.resize(width, widget.heightForWidth(width) > 0 ? widget.heightForWidth(width) : widget.sizeHint().height());
    widget.show();
    QApplication::processEvents();
}

SettingsGroup* cardOf(int rows, QWidget* parent = nullptr)
{
    auto* group = new SettingsGroup(std::nullopt, std::nullopt, parent);
    for (int index = 0; index < rows; ++index)
        group->addRow(new QLabel(QStringLiteral("Row %1").arg(index)));
    return group;
}

TEST(SettingsGroup, drawsLinesOnlyBetweenRows)
{
    for (const int rows : {1, 3}) {
        SCOPED_TRACE(rows);
        std::unique_ptr<SettingsGroup> group(cardOf(rows));
        layOut(*group, 300);
        const QList<QRectF> lines = group->card()->lineRects();
        ASSERT_EQ(lines.size(), rows - 1);
        const QList<QWidget*>& frames = group->card()->rowFrames();
        for (int index = 0; index < lines.size(); ++index) {
            EXPECT_EQ(lines.at(index).top(), frames.at(index)->geometry().bottom() + 1);
            EXPECT_EQ(lines.at(index).bottom(), frames.at(index + 1)->geometry().top());
            EXPECT_EQ(lines.at(index).width(), group->card()->width()) << "a line spans the card";
        }
    }
}

TEST(SettingsGroup, rowsArePaddedByTheMetrics)
{
    QWidget screen;
    auto* column = new QVBoxLayout(&screen);
    SettingsGroup* group = cardOf(2);
    column->addWidget(group);
    layOut(screen, 320);

    auto* label = group->card()->rowFrames().first()->findChild<QLabel*>();
    EXPECT_EQ(group->card()->rowFrames().first()->height(), label->sizeHint().height() + 24);
    EXPECT_EQ(label->mapTo(group->card(), QPoint(0, 0)).x(), 16);

    setSettingsGroupMetrics(&screen, {44, 12, 20});
    layOut(screen, 320);
    EXPECT_EQ(group->metrics(), (SettingsGroupMetrics{44, 12, 20}));
    QWidget* frame = group->card()->rowFrames().first();
    EXPECT_EQ(frame->height(), 44) << "at least the row height, with no extra padding";
    EXPECT_NEAR(label->geometry().center().y(), frame->height() / 2.0, 1) << "centred in the row";
    EXPECT_EQ(label->mapTo(group->card(), QPoint(0, 0)).x(), 20);

    auto* later = cardOf(1);
    column->addWidget(later);
    EXPECT_EQ(later->metrics(), (SettingsGroupMetrics{44, 12, 20})) << "a card added later takes them too";
    EXPECT_EQ(settingsGroupMetrics(nullptr), (SettingsGroupMetrics{0, 8, 16}));
}

TEST(SettingsGroup, aFixedSizeControlStandsAtTheRowsLeadingEdgeAndOtherRowsFillTheRow)
{
    SettingsGroup group;
    auto* button = new QWidget;
    button->setFixedSize(90, 24);
    auto* label = new QLabel(QStringLiteral("A row that fills"));
    auto* expanding = new QWidget;
    expanding->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group.addRow(button);
    group.addRow(label);
    group.addRow(expanding);
    layOut(group, 320);

    EXPECT_EQ(button->mapTo(group.card(), QPoint(0, 0)).x(), 16);
    EXPECT_EQ(button->size(), QSize(90, 24));
    EXPECT_EQ(label->mapTo(group.card(), QPoint(0, 0)).x(), 16);
    EXPECT_EQ(label->width(), group.card()->width() - 32);
    EXPECT_EQ(expanding->width(), group.card()->width() - 32);

    group.setLayoutDirection(Qt::RightToLeft);
    layOut(group, 320);
    EXPECT_EQ(button->mapTo(group.card(), QPoint(0, 0)).x() + button->width(), group.card()->width() - 16)
        << "leading is on the right in a right-to-left layout";
}

TEST(SettingsGroup, titleAndNoteStandEightPointsFromTheCardAndTheNoteWraps)
{
    std::unique_ptr<SettingsGroup> bare(cardOf(1));
    EXPECT_EQ(bare->titleLabel(), nullptr);
    EXPECT_EQ(bare->noteLabel(), nullptr);

    test::ScopedTranslations polish({{QStringLiteral("Sounds"), QStringLiteral("Dźwięki")}});
    const QString longNote = QStringLiteral(
        "Quorvel plays a short sound when a capture is pasted and another one when something goes wrong.");
    SettingsGroup group(QStringLiteral("Sounds"), longNote);
    group.addRow(new QLabel(QStringLiteral("Play sounds")));
    layOut(group, 240);
    EXPECT_EQ(group.titleLabel()->text(), QStringLiteral("Dźwięki"));
    EXPECT_EQ(group.card()->geometry().top() - group.titleLabel()->geometry().bottom() - 1, 8);
    EXPECT_EQ(group.noteLabel()->geometry().top() - group.card()->geometry().bottom() - 1, 8);
    EXPECT_LE(group.noteLabel()->width(), group.card()->width());
    EXPECT_GT(group.noteLabel()->height(), 2 * group.noteLabel()->fontMetrics().height()) << "the note wraps";
}

TEST(SettingsPage, centresItsColumnAtMaxWidthAndLetsItShrink)
{
    SettingsPage page(QStringLiteral("General"), 560);
    page.addContent(cardOf(2));
    EXPECT_EQ(page.titleLabel()->font().family(), youngSerifFamily());
    EXPECT_EQ(page.titleLabel()->font().pixelSize(), 30);

    layOut(page, 1000);
    QRect column = page.column()->geometry();
    EXPECT_EQ(column.width(), 560);
    EXPECT_NEAR(column.center().x(), page.scrollArea()->viewport()->width() / 2.0, 1);

    page.resize(400, 600);
    QApplication::processEvents();
    column = page.column()->geometry();
    EXPECT_EQ(column.left(), 32);
    EXPECT_EQ(column.width(), page.scrollArea()->viewport()->width() - 64);
    EXPECT_EQ(column.top(), 32);
    EXPECT_EQ(page.titleLabel()->geometry().top(), 0) << "the title heads the column";
    EXPECT_EQ(page.column()->findChild<SettingsGroup*>()->geometry().top() - page.titleLabel()->geometry().bottom() - 1,
              24);
}

} // namespace
} // namespace quorvel
