#include "panels/word_flow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace quorvel {
namespace {

const WordFlow flow{10, 4};

TEST(WordFlowTest, wrapsWordsAtTwoWidths)
{
    // Five words of 60, 40, 80, 30 and 50 points, all 20 high.
    const QList<QSizeF> words = {{60, 20}, {40, 20}, {80, 20}, {30, 20}, {50, 20}};
    struct Case {
        qreal width;
        QList<QList<int>> lines;
        QList<QPointF> origins;
        qreal height;
    };
    const Case cases[] = {
        {200, {{0, 1, 2}, {3, 4}}, {{0, 0}, {70, 0}, {120, 0}, {0, 24}, {40, 24}}, 44},
        // 60 + 10 + 40 = 110 fits exactly; the next word does not.
        {110, {{0, 1}, {2}, {3, 4}}, {{0, 0}, {70, 0}, {0, 24}, {0, 48}, {40, 48}}, 68},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.width);
        EXPECT_EQ(flow.lines(words, test.width), test.lines);
        EXPECT_EQ(flow.measure(words, test.width), QSizeF(test.width, test.height));
        const QList<QRectF> frames = flow.place(words, QRectF(0, 0, test.width, 500));
        for (qsizetype index = 0; index < words.size(); ++index)
            EXPECT_EQ(frames[index], QRectF(test.origins[index], words[index])) << "word " << index;
    }
}

TEST(WordFlowTest, edgeCasesOfMeasuringAndBreaking)
{
    // Nothing to lay out: no height, and the proposed width or nothing.
    EXPECT_EQ(flow.measure({}, 300.0), QSizeF(300, 0));
    EXPECT_EQ(flow.measure({}, std::nullopt), QSizeF(0, 0));

    // A child wider than the width stands alone, unshrunk, even first on the first line.
    const QList<QSizeF> wide = {{400, 10}, {50, 10}, {500, 10}};
    EXPECT_EQ(flow.lines(wide, 300), (QList<QList<int>>{{0}, {1}, {2}}));
    EXPECT_EQ(flow.place(wide, QRectF(0, 0, 300, 100))[2], QRectF(0, 28, 500, 10));

    // Without a proposal everything sits on one line up to 10000 points.
    const QList<QSizeF> long4000 = {{4000, 10}, {4000, 10}, {4000, 10}};
    EXPECT_EQ(flow.lines(long4000, WordFlow::unboundedWidth).size(), 2);
    EXPECT_EQ(flow.measure({{30, 10}, {20, 12}}, std::nullopt), QSizeF(60, 12));
}

TEST(WordFlowTest, childrenOfDifferentHeightsAreCentredOnTheirLine)
{
    const QList<QRectF> frames = flow.place({{40, 10}, {40, 30}, {40, 20}}, QRectF(5, 7, 500, 100));
    EXPECT_EQ(frames, (QList<QRectF>{{5, 17, 40, 10}, {55, 7, 40, 30}, {105, 12, 40, 20}}));
}

TEST(WordFlowTest, theLayoutPlacesWidgetsAndSkipsHiddenOnes)
{
    QWidget host;
    auto* layout = new WordFlowLayout(flow, &host);
    QList<QWidget*> words;
    for (const int width : {60, 40, 80}) {
        auto* word = new QWidget(&host);
        word->setFixedSize(width, 20);
        layout->addWidget(word);
        words.append(word);
    }
    auto* hidden = new QWidget(&host);
    hidden->setFixedSize(500, 50);
    layout->addWidget(hidden);
    hidden->hide();

    EXPECT_EQ(layout->sizeHint(), QSize(200, 20));
    EXPECT_EQ(layout->heightForWidth(120), 44);
    layout->setGeometry(QRect(0, 0, 120, 100));
    EXPECT_EQ(words[1]->geometry(), QRect(70, 0, 40, 20));
    EXPECT_EQ(words[2]->geometry(), QRect(0, 24, 80, 20));
}

} // namespace
} // namespace quorvel
