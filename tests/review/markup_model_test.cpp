#include "review/markup/markup_model.h"

#include "capture/png_encoding.h"
#include "model/localized_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvel::test {
namespace {

QByteArray pictureData(QSize size, QColor fill = QColor(90, 140, 200))
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(fill);
    return *encodePNG(picture);
}

std::unique_ptr<MarkupModel> editorModel()
{
    auto model = MarkupModel::fromData(pictureData(QSize(200, 100)));
    EXPECT_TRUE(model);
    return model;
}

TEST(MarkupModelTest, opensOnlyReadablePictures)
{
    EXPECT_FALSE(MarkupModel::fromData(QByteArray("not a picture")));
    EXPECT_FALSE(MarkupModel::fromData(QByteArray()));
    const auto model = MarkupModel::fromData(pictureData(QSize(31, 17)));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->image().size(), QSize(31, 17));
    EXPECT_EQ(model->tool(), Mark::Kind::arrow);
    EXPECT_TRUE(model->marks().isEmpty());
    EXPECT_FALSE(model->draft());
    EXPECT_FALSE(model->editing());
}

// Mouse sequences on the picture and the marks they leave.
TEST(MarkupModelTest, mouseSequencesCommitDragsAndLeaveClicksOut)
{
    struct Case {
        const char* name;
        Mark::Kind tool;
        QPointF down;
        QList<QPointF> drags;
        QPointF up;
        std::optional<std::pair<QPointF, QPointF>> mark; // from, to; none: no mark
    };
    const QList<Case> cases{
        {"a drag draws an arrow", Mark::Kind::arrow, {0.1, 0.1}, {{0.3, 0.2}}, {0.5, 0.4}, {{{0.1, 0.1}, {0.5, 0.4}}}},
        {"a click leaves no arrow", Mark::Kind::arrow, {0.5, 0.5}, {}, {0.505, 0.505}, std::nullopt},
        {"a click leaves no box", Mark::Kind::box, {0.5, 0.5}, {{0.504, 0.5}}, {0.509, 0.5}, std::nullopt},
        {"a click leaves no highlight", Mark::Kind::highlight, {0.2, 0.2}, {}, {0.2, 0.2}, std::nullopt},
        {"a click leaves no hidden area", Mark::Kind::hide, {0.2, 0.2}, {}, {0.2, 0.209}, std::nullopt},
        {"exactly the least drag counts", Mark::Kind::box, {0.5, 0.5}, {}, {0.5, 0.51}, {{{0.5, 0.5}, {0.5, 0.51}}}},
        {"the end point comes from the release",
         Mark::Kind::hide,
         {0.9, 0.9},
         {{0.5, 0.5}},
         {0.1, 0.2},
         {{{0.9, 0.9}, {0.1, 0.2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = editorModel();
        model->chooseTool(c.tool);
        model->mouseDown(c.down);
        ASSERT_TRUE(model->draft());
        EXPECT_EQ(model->draft()->kind, c.tool);
        for (const QPointF& point : c.drags) {
            model->mouseDragged(point);
            EXPECT_EQ(model->draft()->to, point);
            EXPECT_TRUE(model->marks().isEmpty()) << "a dragged mark is a draft until the release";
        }
        model->mouseUp(c.up);
        EXPECT_FALSE(model->draft());
        if (!c.mark) {
            EXPECT_TRUE(model->marks().isEmpty());
            continue;
        }
        ASSERT_EQ(model->marks().size(), 1);
        const Mark& mark = model->marks().first();
        EXPECT_EQ(mark.kind, c.tool);
        EXPECT_EQ(mark.from, c.mark->first);
        EXPECT_EQ(mark.to, c.mark->second);
        EXPECT_TRUE(mark.text.isEmpty());
    }
}

TEST(MarkupModelTest, pointsOutsideThePictureAreKeptOnIt)
{
    const QSizeF bounds(400, 200);
    EXPECT_EQ(MarkupModel::normalisedPoint({100, 50}, bounds), QPointF(0.25, 0.25));
    EXPECT_EQ(MarkupModel::normalisedPoint({-30, 250}, bounds), QPointF(0, 1));
    EXPECT_EQ(MarkupModel::normalisedPoint({900, -1}, bounds), QPointF(1, 0));
    EXPECT_EQ(MarkupModel::normalisedPoint({1, 1}, QSizeF(0, 0)), QPointF(1, 1));
    EXPECT_EQ(MarkupModel::normalisedPoint({0, 0}, QSizeF(0, 0)), QPointF(0, 0)) << "0 / 0 is no point: the corner";

    // A drag that ends outside the canvas ends on its edge.
    const auto model = editorModel();
    model->mouseDown(MarkupModel::normalisedPoint({200, 100}, bounds));
    model->mouseUp(MarkupModel::normalisedPoint({620, -40}, bounds));
    ASSERT_EQ(model->marks().size(), 1);
    EXPECT_EQ(model->marks().first().to, QPointF(1, 0));
}

TEST(MarkupModelTest, labelsArePlacedByOneClickAndKeptAsTyped)
{
    const auto model = editorModel();
    model->chooseTool(Mark::Kind::text);
    model->mouseDown({0.3, 0.4});
    ASSERT_EQ(model->marks().size(), 1) << "a label is there at once, before any typing";
    const Mark label = model->marks().first();
    EXPECT_EQ(label.kind, Mark::Kind::text);
    EXPECT_EQ(label.from, label.to);
    EXPECT_EQ(model->editing(), label.id);
    EXPECT_FALSE(model->draft());
    model->mouseUp({0.6, 0.6});
    EXPECT_EQ(model->marks().first().to, QPointF(0.3, 0.4)) << "the release does not move a label";

    model->setLabelText(QStringLiteral("  Look here "));
    EXPECT_EQ(model->labelText(), QStringLiteral("  Look here "));
    model->finishTyping();
    EXPECT_FALSE(model->editing());
    ASSERT_EQ(model->marks().size(), 1);
    EXPECT_EQ(model->marks().first().text, QStringLiteral("  Look here ")) << "kept untrimmed";

    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral(" \t ")}) {
        model->mouseDown({0.1, 0.1});
        model->setLabelText(blank);
        model->finishTyping();
        EXPECT_EQ(model->marks().size(), 1) << "a label of blanks goes on Return: '" << blank.toStdString() << "'";
    }
}

TEST(MarkupModelTest, typingEndsWithoutLosingTheLabel)
{
    const std::function<void(MarkupModel&)> enders[] = {
        [](MarkupModel& model) { model.chooseTool(Mark::Kind::box); },
        [](MarkupModel& model) {
            model.chooseTool(Mark::Kind::hide);
            model.chooseTool(Mark::Kind::text);
        },
        [](MarkupModel& model) { model.endTyping(); },
    };
    for (const auto& end : enders) {
        const auto model = editorModel();
        model->chooseTool(Mark::Kind::text);
        model->mouseDown({0.5, 0.5});
        end(*model);
        EXPECT_FALSE(model->editing());
        ASSERT_EQ(model->marks().size(), 1) << "an empty label stays when typing ends otherwise than by Return";
        EXPECT_TRUE(model->marks().first().text.isEmpty());
    }

    // A click with another tool ends the typing too.
    const auto model = editorModel();
    model->chooseTool(Mark::Kind::text);
    model->mouseDown({0.5, 0.5});
    model->setLabelText(QStringLiteral("one"));
    model->chooseTool(Mark::Kind::arrow);
    model->chooseTool(Mark::Kind::text);
    EXPECT_FALSE(model->editing());
    model->mouseDown({0.2, 0.2});
    EXPECT_EQ(model->marks().size(), 2);
}

TEST(MarkupModelTest, undoEndsTypingAndTakesTheLastMark)
{
    const auto model = editorModel();
    model->undo();
    EXPECT_TRUE(model->marks().isEmpty()) << "nothing to undo is no fault";

    model->mouseDown({0.1, 0.1});
    model->mouseUp({0.5, 0.5});
    model->chooseTool(Mark::Kind::text);
    model->mouseDown({0.7, 0.7});
    model->setLabelText(QStringLiteral("typed"));
    ASSERT_EQ(model->marks().size(), 2);

    model->undo();
    EXPECT_FALSE(model->editing());
    ASSERT_EQ(model->marks().size(), 1);
    EXPECT_EQ(model->marks().first().kind, Mark::Kind::arrow) << "the label being typed was the last mark";
}

TEST(MarkupModelTest, pictureAreaFitsTheScreenWithinItsFloors)
{
    struct Case {
        const char* name;
        std::optional<QRectF> visible;
        QSize pixels;
        QSizeF area;
    };
    const QList<Case> cases{
        {"very wide: the height floor", QRectF(0, 0, 1440, 900), {4000, 100}, {1000, 160}},
        {"a wide screen caps the width", QRectF(0, 0, 2560, 1440), {2000, 1000}, {1000, 500}},
        {"tall: the height limits", QRectF(0, 0, 1440, 900), {1000, 2000}, {279, 558}},
        {"very tall: the width floor", QRectF(0, 0, 1440, 900), {100, 4000}, {280, 558}},
        {"no screen", std::nullopt, {1600, 900}, {992, 558}},
        {"a picture one pixel high counts as one", QRectF(0, 0, 1440, 900), {500, 1}, {1000, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF area = MarkupModel::pictureAreaSize(c.visible, c.pixels);
        EXPECT_NEAR(area.width(), std::max(c.area.width(), 280.0), 0.5);
        EXPECT_NEAR(area.height(), c.area.height(), 0.5);
    }
}

TEST(MarkKindTest, namesTitlesLettersAndTips)
{
    struct Row {
        Mark::Kind kind;
        const char* raw;
        const char* title;
        const char* letter;
    };
    const Row rows[] = {{Mark::Kind::arrow, "arrow", "Arrow", "A"},
                        {Mark::Kind::box, "box", "Box", "B"},
                        {Mark::Kind::highlight, "highlight", "Highlight", "H"},
                        {Mark::Kind::text, "text", "Text", "T"},
                        {Mark::Kind::hide, "hide", "Hide", "X"}};
    ASSERT_EQ(std::size(rows), markKinds.size());
    for (std::size_t i = 0; i < markKinds.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(markKinds[i], row.kind) << "the tool bar's order";
        EXPECT_EQ(rawValue(row.kind), QLatin1String(row.raw));
        EXPECT_EQ(markKindFromRawValue(QLatin1String(row.raw)), row.kind);
        EXPECT_EQ(englishTitle(row.kind), QLatin1String(row.title));
        EXPECT_EQ(keyLetter(row.kind), QLatin1String(row.letter));
    }
    EXPECT_FALSE(markKindFromRawValue(QStringLiteral("Arrow")));
    EXPECT_FALSE(markKindFromRawValue(QStringLiteral("pen")));
    EXPECT_EQ(toolTip(Mark::Kind::hide), QStringLiteral("Hide (X)"));
    Translations::install({{QStringLiteral("Hide"), QStringLiteral("Ukryj")}});
    EXPECT_EQ(toolTip(Mark::Kind::hide), QStringLiteral("Ukryj (X)")) << "only the title is translated";
    Translations::install({});
}

} // namespace
} // namespace quorvel::test
