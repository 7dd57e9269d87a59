#include "panels/headline.h"
#include "panels/agent_icon.h"
#include "panels/pasted_key.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>

namespace quorvel {
namespace {

TEST(HeadlineTest, wordsSplitAtPlainSpacesOnly)
{
    const QString noBreak(QChar(0x00A0));
    struct Case {
        QString text;
        QStringList words;
    };
    const Case cases[] = {
        {QStringLiteral("Send  it now"), {QStringLiteral("Send"), QStringLiteral("it"), QStringLiteral("now")}},
        {QStringLiteral(" leading and trailing "),
         {QStringLiteral("leading"), QStringLiteral("and"), QStringLiteral("trailing")}},
        // A one-letter word bound to the next stays with it.
        {QStringLiteral("Wyślij w") + noBreak + QStringLiteral("okno"),
         {QStringLiteral("Wyślij"), QStringLiteral("w") + noBreak + QStringLiteral("okno")}},
        {QStringLiteral("tab\tseparated"), {QStringLiteral("tab\tseparated")}},
        {QString(), {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(headlineWords(test.text), test.words) << test.text.toStdString();
}

TEST(HeadlineTest, shortcutWordsTakeTheSystemFontAndOthersTheSerif)
{
    struct Case {
        QString word;
        bool shortcut;
    };
    const Case cases[] = {
        {QStringLiteral("Ctrl+Shift+2"), true}, {QStringLiteral("Alt+Space"), true},
        {QStringLiteral("(Super+K)"), true},    {QStringLiteral("Press"), false},
        {QStringLiteral("Backspace"), false},   {QStringLiteral("Ctrl"), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.word.toStdString());
        const QFont font = headlineWordFont(test.word, 30);
        if (test.shortcut) {
            EXPECT_EQ(font.pixelSize(), 26); // 0.86 of the size
            EXPECT_EQ(font.weight(), QFont::Medium);
            EXPECT_NE(font.family(), QStringLiteral("Young Serif"));
        } else {
            EXPECT_EQ(font.pixelSize(), 30);
            EXPECT_EQ(font.family(), QStringLiteral("Young Serif"));
        }
    }
}

TEST(HeadlineTest, measuresFollowTheSize)
{
    const FlowRow flow = headlineFlow(30);
    EXPECT_DOUBLE_EQ(flow.spacing, 7.2);
    EXPECT_DOUBLE_EQ(flow.lineSpacing.value_or(0), 3);
    EXPECT_TRUE(flow.centredInRow);
    const PastedKey key{30, Qt::red};
    EXPECT_DOUBLE_EQ(key.cornerRadius(), 5.1);
    EXPECT_DOUBLE_EQ(key.lipDrop(), 2.4);
    EXPECT_EQ(key.sizeAround({100, 30}), QSizeF(100, 32.4));
}

QList<QLabel*> wordsOf(const QWidget& headline)
{
    return headline.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

TEST(HeadlineTest, drawsPlainWordsAKeyAndTheWordsAfter)
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    Headline headline(QStringLiteral("Press Ctrl+Shift+2 to send to"), QStringLiteral("Agent"), 30,
                      QStringLiteral("with Ctrl+V"), QColor(200, 72, 31), icon);

    const QList<QLabel*> words = wordsOf(headline);
    ASSERT_EQ(words.size(), 7);
    EXPECT_EQ(words[1]->text(), QStringLiteral("Ctrl+Shift+2"));
    EXPECT_NE(words[1]->font().family(), QStringLiteral("Young Serif"));
    // After the key, a shortcut keeps the serif.
    EXPECT_EQ(words[6]->text(), QStringLiteral("Ctrl+V"));
    EXPECT_EQ(words[6]->font().family(), QStringLiteral("Young Serif"));
    // One more child: the key, which is never broken across lines.
    EXPECT_EQ(headline.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 8);

    // Read as one sentence.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&headline);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Press Ctrl+Shift+2 to send to Agent with Ctrl+V"));
}

TEST(HeadlineTest, anEmptySelectionShowsNoKeyEvenWithAnIcon)
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    Headline headline(QStringLiteral("All set"), QString(), 30, QString(), Qt::red, icon);
    EXPECT_EQ(headline.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), wordsOf(headline).size());
}

TEST(HeadlineTest, wrapsWhenNarrowAndStartsEachLineAtTheLeftEdge)
{
    Headline headline(QStringLiteral("one two three four five six"), QString(), 20, QString(), Qt::red);
    const QSize oneLine = headline.sizeHint();
    EXPECT_EQ(headline.heightForWidth(oneLine.width()), oneLine.height());
    const int narrow = oneLine.width() / 2;
    EXPECT_GT(headline.heightForWidth(narrow), oneLine.height());

    headline.resize(narrow, headline.heightForWidth(narrow));
    headline.layout()->activate();
    int lineStarts = 0;
    for (const QLabel* word : wordsOf(headline)) {
        EXPECT_LE(word->geometry().right(), narrow);
        lineStarts += word->x() == 0 ? 1 : 0;
    }
    EXPECT_GE(lineStarts, 2);
}

TEST(AgentIconTest, stretchesAnImageOfAnotherShapeToTheSquare)
{
    QImage wide(2, 1, QImage::Format_ARGB32);
    wide.setPixel(0, 0, qRgb(255, 0, 0));
    wide.setPixel(1, 0, qRgb(0, 0, 255));
    AgentIcon icon(wide, 20);
    ASSERT_EQ(icon.sizeHint(), QSize(20, 20));
    icon.resize(icon.sizeHint());

    const QImage drawn = icon.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(2, 18), QColor(255, 0, 0)); // stretched to the full height
    EXPECT_EQ(drawn.pixelColor(17, 10), QColor(0, 0, 255));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&icon)->state().invisible);
}

} // namespace
} // namespace quorvel
