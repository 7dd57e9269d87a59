#include "onboarding/welcome_step.h"
#include "onboarding/paste_loop.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"
#include "platform/defaults.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

namespace {

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::test::OnboardingTest;

using WelcomeStepTest = OnboardingTest;

QStringList storedFeatures(Defaults& defaults)
{
    QStringList stored;
    for (const QVariant& value : defaults.list(QStringLiteral("features")).value_or(QVariantList()))
        stored.append(value.toString());
    stored.sort();
    return stored;
}

TEST_F(WelcomeStepTest, everyClickStoresTheFeaturesAndContinueWaitsForOne)
{
    preferences.setFeatures({Feature::screenshots, Feature::text});
    const auto model = makeModel();
    WelcomeStep step(context(*model, true));
    QAbstractButton* next = step.frame().nextButton();
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(step.row(Feature::screenshots)->isOn());
    EXPECT_FALSE(step.row(Feature::voice)->isOn());

    step.row(Feature::voice)->click();
    EXPECT_EQ(storedFeatures(desktop.defaults()),
              QStringList({QStringLiteral("screenshots"), QStringLiteral("text"), QStringLiteral("voice")}));
    EXPECT_TRUE(step.row(Feature::voice)->isOn());

    for (const Feature feature : {Feature::screenshots, Feature::text, Feature::voice})
        step.row(feature)->click();
    EXPECT_TRUE(storedFeatures(desktop.defaults()).isEmpty()) << "the last one may go too";
    EXPECT_FALSE(next->isEnabled());
    QTest::keyClick(&step.frame(), Qt::Key_Return);
    EXPECT_EQ(model->step(), OnboardingStep::welcome) << "Return does nothing while Continue is off";

    step.row(Feature::files)->click();
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(notes.isEmpty()) << "choosing moves nowhere";

    // A new start reads the stored choice.
    Preferences again(desktop.defaults(), desktop.appearance());
    EXPECT_EQ(again.features(), FeatureSet({Feature::files}));
}

TEST(PasteLoopGeometry, theMessageBoxGrowsForTheLandedPieceAndTheCaptionRisesWithIt)
{
    const PasteLoopValues values;
    EXPECT_EQ(values.size(), QSizeF(420, 492));
    EXPECT_NEAR(values.thumbnailHeight(), 59.755, 0.001);

    for (const PastePhase phase :
         {PastePhase::idle, PastePhase::dragging, PastePhase::captured, PastePhase::clearing}) {
        const PasteLoopScene scene = pasteLoopScene(values, phase);
        EXPECT_EQ(scene.box.height(), 46);
        EXPECT_EQ(scene.box.top(), 406);
        EXPECT_EQ(scene.boxCaption(values), QPointF(12, 384));
        EXPECT_EQ(scene.boxLit, 0);
    }
    const PasteLoopScene landed = pasteLoopScene(values, PastePhase::landed);
    EXPECT_NEAR(landed.box.height(), 115.755, 0.001);
    EXPECT_NEAR(landed.box.top(), 336.245, 0.001);
    EXPECT_NEAR(landed.boxCaption(values).y(), 314.245, 0.001);
    EXPECT_EQ(landed.boxLit, 1);
    EXPECT_EQ(landed.notSentOpacity, 1);
    // The piece sits in the top-left corner inside the box's padding, at the thumbnail's width.
    EXPECT_NEAR(landed.pieceCentre.x(), 10 + 12 + 48, 0.001);
    EXPECT_NEAR(landed.pieceCentre.y(), 336.245 + 12 + 59.755 / 2, 0.001);
    EXPECT_NEAR(landed.pieceScale * values.pick.width(), 96, 0.001);
}

TEST(PasteLoopGeometry, eachPhaseShowsItsPartsWhereThePictureSaysSo)
{
    const PasteLoopValues values;
    const QPointF areaCorner(32, 86);
    struct Case {
        PastePhase phase;
        QSizeF selection;
        qreal selectionFill;
        qreal selectionOpacity;
        QPointF pointer;
        qreal pointerOpacity;
        qreal pieceOpacity;
        qreal pieceShadow;
    };
    const Case cases[] = {
        {PastePhase::idle, {4, 4}, 0.10, 0, areaCorner, 1, 0, 0},
        {PastePhase::dragging, {196, 122}, 0.10, 1, areaCorner + QPointF(196, 122), 1, 0, 0},
        {PastePhase::captured, {196, 122}, 0.28, 1, areaCorner + QPointF(196, 122), 0, 1, 0.25},
        {PastePhase::landed, {196, 122}, 0.10, 0, areaCorner + QPointF(196, 122), 0, 1, 0},
        {PastePhase::clearing, {196, 122}, 0.10, 0, areaCorner + QPointF(196, 122), 0, 0, 0},
    };
    for (const Case& entry : cases) {
        const PasteLoopScene scene = pasteLoopScene(values, entry.phase);
        SCOPED_TRACE(int(entry.phase));
        EXPECT_EQ(scene.selection, QRectF(areaCorner, entry.selection));
        EXPECT_DOUBLE_EQ(scene.selectionFill, entry.selectionFill);
        EXPECT_EQ(scene.selectionOpacity, entry.selectionOpacity);
        EXPECT_EQ(scene.pointerCentre, entry.pointer);
        EXPECT_EQ(scene.pointerOpacity, entry.pointerOpacity);
        EXPECT_EQ(scene.pieceOpacity, entry.pieceOpacity);
        EXPECT_EQ(scene.pieceShadow, entry.pieceShadow);
    }
    // While clearing, the piece fades where it landed.
    EXPECT_EQ(pasteLoopScene(values, PastePhase::clearing).pieceCentre,
              pasteLoopScene(values, PastePhase::landed).pieceCentre);
    EXPECT_EQ(pasteLoopScene(values, PastePhase::captured).pieceCentre, QPointF(10 + 22 + 98, 24 + 62 + 61));
}

// A frame of the motion repaints only the moving area of the scene before and after it: every
// pixel that changes between two frames of each step of the loop, a spring's overshoot
// included, lies inside it.
TEST(PasteLoopGeometry, aFrameChangesNothingOutsideTheAreasOfItsMovingParts)
{
    const PasteLoopValues values;
    const QPixmap still = pasteLoopStillParts(values, 1);
    const auto frame = [&](const PasteLoopScene& scene) {
        QImage image(values.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintPasteLoopScene(painter, values, scene, still);
        return image;
    };
    const PastePhase steps[] = {PastePhase::idle, PastePhase::dragging, PastePhase::captured, PastePhase::landed,
                                PastePhase::clearing};
    for (int step = 0; step + 1 < int(std::size(steps)); ++step) {
        const PasteLoopScene from = pasteLoopScene(values, steps[step]);
        const PasteLoopScene to = pasteLoopScene(values, steps[step + 1]);
        SCOPED_TRACE(step);
        PasteLoopScene before = from;
        QImage shown = frame(before);
        for (const qreal progress : {0.05, 0.2, 0.5, 0.8, 1.08, 1.0}) {
            const PasteLoopScene after = PasteLoopScene::between(from, to, progress);
            const QImage next = frame(after);
            const QRect repainted = before.movingArea(values).united(after.movingArea(values)).toAlignedRect();
            int outside = 0;
            for (int y = 0; y < next.height(); ++y)
                for (int x = 0; x < next.width(); ++x)
                    if (!repainted.contains(x, y) && next.pixel(x, y) != shown.pixel(x, y))
                        ++outside;
            EXPECT_EQ(outside, 0) << "at " << progress;
            before = after;
            shown = next;
        }
    }
}

using PasteLoopPlayerTest = quorvel::test::SimDesktopTest;

TEST_F(PasteLoopPlayerTest, playsTheFivePhasesEvery4Point9SecondsAndStopsWhenItGoes)
{
    auto player = std::make_unique<PasteLoopPlayer>(desktop.scheduler(), false);
    QList<PastePhase> seen{player->phase()};
    QObject::connect(player.get(), &PasteLoopPlayer::phaseChanged,
                     [&](PastePhase phase, const std::optional<SetupAnimation>&) { seen.append(phase); });
    struct Mark {
        std::chrono::milliseconds after;
        PastePhase phase;
    };
    const Mark marks[] = {
        {699ms, PastePhase::idle},     {1ms, PastePhase::dragging},    {1000ms, PastePhase::captured},
        {300ms, PastePhase::landed},   {2400ms, PastePhase::clearing}, {500ms, PastePhase::idle},
        {700ms, PastePhase::dragging},
    };
    for (const Mark& mark : marks) {
        advance(mark.after);
        EXPECT_EQ(player->phase(), mark.phase);
    }
    const qsizetype changes = seen.size();
    player.reset();
    advance(10s);
    EXPECT_EQ(seen.size(), changes) << "no phase after the picture went";
    EXPECT_EQ(desktop.time().pendingCount(), 0u);
}

TEST_F(PasteLoopPlayerTest, playsOnlyWhileThePictureIsOnScreenAndStartsOverWhenItShowsAgain)
{
    PasteLoop loop(desktop.scheduler(), false, false);
    loop.setVisible(true);
    advance(1800ms);
    EXPECT_EQ(loop.player().phase(), PastePhase::captured);
    loop.setVisible(false);
    EXPECT_FALSE(loop.player().isRunning());
    EXPECT_EQ(desktop.time().pendingCount(), 0u) << "a hidden setup window wakes for nothing";
    advance(10s);
    EXPECT_EQ(loop.player().phase(), PastePhase::captured);
    loop.setVisible(true);
    EXPECT_EQ(loop.player().phase(), PastePhase::idle);
    advance(700ms);
    EXPECT_EQ(loop.player().phase(), PastePhase::dragging);
}

TEST_F(PasteLoopPlayerTest, reduceMotionShowsTheLandedPhaseWithNoTimerRunning)
{
    PasteLoop loop(desktop.scheduler(), false, true);
    EXPECT_EQ(loop.player().phase(), PastePhase::landed);
    EXPECT_FALSE(loop.player().isRunning());
    EXPECT_EQ(desktop.time().pendingCount(), 0u);
    EXPECT_EQ(loop.shownScene().boxLit, 1) << "the piece in the box, the ruby border and the solid button";
    EXPECT_EQ(loop.shownScene().notSentOpacity, 1);
    EXPECT_EQ(loop.size(), QSize(420, 492));
}

} // namespace
