#include "onboarding/look_step.h"
#include "hub/appearance/appearance_fields.h"
#include "hub/appearance/look_preview.h"
#include "onboarding/onboarding_view.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"
#include "panels/controls/switch_row.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

class LookStepTest : public OnboardingTest {
protected:
    QVariantMap storedSettings() const
    {
        QVariantMap stored;
        for (const QString& key : desktop.defaults().keys())
            stored.insert(key, desktop.defaults().object(key));
        return stored;
    }

    void showLook(std::unique_ptr<OnboardingModel>& model)
    {
        model = makeModel();
        model->setStep(OnboardingStep::look);
    }
};

TEST_F(LookStepTest, atTheDefaultsItOpensOnDefaultWithoutCustomFields)
{
    std::unique_ptr<OnboardingModel> model;
    showLook(model);
    LookStep step(context(*model));
    EXPECT_TRUE(step.defaultRow().isOn());
    EXPECT_FALSE(step.customizeRow().isOn());
    EXPECT_EQ(step.customFields(), nullptr);
    ASSERT_TRUE(step.frame().nextButton()->isEnabled());
    step.frame().nextButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::done);
}

TEST_F(LookStepTest, customizeWritesNothingAndDefaultRestoresOnlyTheSettingsThatDiffer)
{
    std::unique_ptr<OnboardingModel> model;
    showLook(model);
    LookStep step(context(*model));
    const QVariantMap before = storedSettings();
    step.customizeRow().click();
    EXPECT_TRUE(model->customizingLook());
    EXPECT_TRUE(step.customizeRow().isOn());
    ASSERT_NE(step.customFields(), nullptr);
    EXPECT_EQ(storedSettings(), before) << "customising alone changes no setting";

    preferences.setAccent(AccentChoice::green);
    preferences.setPanelCorner(PanelCorner::topLeft);
    step.dockSwitch()->click();
    step.previewSwitch()->click();
    EXPECT_TRUE(preferences.showInDock());
    EXPECT_TRUE(preferences.previewOn(PreviewKind::screenshot));
    EXPECT_FALSE(preferences.isAtDefaults());

    int themeWrites = 0;
    int accentWrites = 0;
    QObject::connect(&preferences, &Preferences::themeChanged, [&] { ++themeWrites; });
    QObject::connect(&preferences, &Preferences::accentChanged, [&] { ++accentWrites; });
    step.defaultRow().click();
    EXPECT_TRUE(preferences.isAtDefaults());
    EXPECT_EQ(preferences.accent(), AccentChoice::ruby);
    EXPECT_EQ(preferences.panelCorner(), PanelCorner::bottomRight);
    EXPECT_FALSE(preferences.showInDock());
    EXPECT_FALSE(preferences.previewOn(PreviewKind::screenshot));
    EXPECT_EQ(accentWrites, 1);
    EXPECT_EQ(themeWrites, 0) << "a setting at its default is not written again";
    EXPECT_FALSE(model->customizingLook());
    EXPECT_EQ(step.customFields(), nullptr);

    // Default again, already at the defaults: still restores, writing nothing.
    step.defaultRow().click();
    EXPECT_EQ(accentWrites, 1);
}

TEST_F(LookStepTest, aChangedLookOpensCustomisingAndTheSoundRowFollowsTheRecordingsFeature)
{
    preferences.setTheme(Theme::dark);
    preferences.setFeatures({Feature::screenshots});
    std::unique_ptr<OnboardingModel> model;
    showLook(model);
    LookStep step(context(*model));
    EXPECT_TRUE(model->customizingLook());
    ASSERT_NE(step.customFields(), nullptr);
    EXPECT_EQ(step.soundRow(), nullptr);
    preferences.setFeatures({Feature::screenshots, Feature::recordings});
    EXPECT_NE(step.soundRow(), nullptr);
    preferences.setFeatures({Feature::text});
    EXPECT_EQ(step.soundRow(), nullptr);
}

TEST_F(LookStepTest, customisingShowsTheAppearanceFieldsBesideTheLivePreview)
{
    std::unique_ptr<OnboardingModel> model;
    showLook(model);
    LookStep step(context(*model));
    ASSERT_NE(step.preview(), nullptr) << "the preview shows the look also before customising";
    EXPECT_EQ(step.lookFields(), nullptr);

    step.customizeRow().click();
    ASSERT_NE(step.lookFields(), nullptr);
    step.lookFields()->swatches().at(2)->click();
    EXPECT_EQ(preferences.accent(), AccentChoice::green);
    step.defaultRow().click();
    EXPECT_EQ(preferences.accent(), AccentChoice::ruby);
    EXPECT_EQ(step.lookFields(), nullptr);
}

// Customising in the setup's own window: the fields take the column's height below the two
// choices, and the last switch reads as on the General page.
TEST_F(LookStepTest, theCustomFieldsFillTheColumnAndNameTheTaskBar)
{
    std::unique_ptr<OnboardingModel> model;
    showLook(model);
    LookStep step(context(*model, true));
    step.resize(OnboardingView::contentSize);
    step.show();
    step.customizeRow().click();
    QWidget* fields = step.customFields();
    ASSERT_NE(fields, nullptr);
    QCoreApplication::processEvents();
    const QWidget* column = fields->parentWidget();
    const QWidget* room = column->parentWidget();
    EXPECT_EQ(column->height(), room->height()) << "the column takes the room it is shown in";
    EXPECT_LE(column->height() - fields->geometry().bottom(), 12) << "empty below the fields";
    EXPECT_GT(fields->height(), 200) << "not a small scroll box at the top of the room";
    EXPECT_EQ(step.dockSwitch()->accessibleName(), QStringLiteral("Show in the task bar"));
    // For a person to look at, never compared.
    QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup"));
    step.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup/look-customizing.png"));
}

} // namespace
