#include "services/updates/update_panel_host.h"

#include "model/settings/look_choices.h"
#include "panels/bundled_fonts.h"
#include "panels/controls/close_button.h"
#include "panels/controls/styled_button.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QTest>

namespace quorvel::test {
namespace {

using Stage = UpdatePanelModel::Stage;
using Button = UpdatePanelModel::Button;

class UpdatePanelViewTest : public SimDesktopTest {
protected:
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    UpdatePanelModel model;
    QList<QUrl> opened;
    ColorScheme scheme = ColorScheme::light;
    UpdatePanelHost host{{desktop.screens(), tips, [] { return PanelCorner::topRight; }, [this] { return scheme; },
                          image(AppIcon::classic).value_or(QIcon()), [this](const QUrl& url) { opened.append(url); }},
                         model};

    UpdatePanelView* view() const { return static_cast<UpdatePanelView*>(host.panel()->content()); }
};

TEST_F(UpdatePanelViewTest, drawsEachStageAndForwardsItsButtons)
{
    int installs = 0;
    int laters = 0;
    model.setOnInstall([&] { ++installs; });
    model.setOnLater([&] { ++laters; });
    model.setVersion(QStringLiteral("1.5"));
    model.setNotes(QUrl(QStringLiteral("https://quorvel.example/whats-new.html")));
    model.setStage(Stage::found(false));
    host.showUpdatePanel();
    settle();
    ASSERT_NE(host.panel(), nullptr);
    EXPECT_TRUE(host.panel()->isVisible());
    EXPECT_FALSE(host.panel()->isActiveWindow()) << "the panel never takes the focus";

    EXPECT_EQ(view()->titleText(), QStringLiteral("Quorvel 1.5 is here"));
    EXPECT_EQ(view()->progressBar(), nullptr);
    EXPECT_TRUE(view()->closeButton()->isVisibleTo(view()));
    ASSERT_NE(view()->button(Button::whatsNew), nullptr);
    view()->button(Button::whatsNew)->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://quorvel.example/whats-new.html"))});

    StyledButton* install = view()->button(Button::install);
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->text(), QStringLiteral("Install"));
    install->click();
    EXPECT_FALSE(install->isEnabled()) << "buttons wait for the next stage";
    QTest::keyClick(host.panel(), Qt::Key_Escape);
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(laters, 0);

    model.setStage(Stage::downloading(0.25));
    host.showUpdatePanel();
    settle();
    EXPECT_EQ(view()->subtitleText(), QStringLiteral("25%"));
    ASSERT_NE(view()->progressBar(), nullptr);
    EXPECT_DOUBLE_EQ(view()->progressBar()->fillWidth(), view()->progressBar()->width() * 0.25);
    EXPECT_EQ(view()->progressBar()->accessibleDescription(), QStringLiteral("25 percent"));
    EXPECT_FALSE(view()->closeButton()->isVisibleTo(view()));
    EXPECT_NE(view()->button(Button::cancel), nullptr);
    EXPECT_EQ(view()->button(Button::install), nullptr);

    model.setStage(Stage::downloading(0.0));
    EXPECT_DOUBLE_EQ(view()->progressBar()->fillWidth(), UpdateProgressBar::height)
        << "an empty bar still shows its tip";

    host.closeUpdatePanel();
    EXPECT_EQ(host.panel(), nullptr);
    host.bringUpdatePanelToFront(); // nothing to bring forward
}

// Pictures of every stage in both looks, for a person to look at.
TEST_F(UpdatePanelViewTest, savesPicturesOfEveryStage)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    model.setVersion(QStringLiteral("1.5"));
    model.setNotes(QUrl(QStringLiteral("https://quorvel.example/whats-new.html")));
    const QList<std::pair<Stage, QString>> stages = {
        {Stage::checking(), QStringLiteral("checking")},
        {Stage::found(false), QStringLiteral("found")},
        {Stage::found(true), QStringLiteral("found_ready")},
        {Stage::downloading(std::nullopt), QStringLiteral("downloading_starting")},
        {Stage::downloading(0.25), QStringLiteral("downloading")},
        {Stage::preparing(), QStringLiteral("preparing")},
        {Stage::installing(), QStringLiteral("installing")},
    };
    for (const ColorScheme each : {ColorScheme::light, ColorScheme::dark}) {
        scheme = each;
        host.closeUpdatePanel();
        for (const auto& [stage, name] : stages) {
            model.setStage(stage);
            host.showUpdatePanel();
            settle();
            host.panel()->refit();
            const QString suffix = each == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
            EXPECT_TRUE(
                host.panel()->grab().save(folder.filePath(QStringLiteral("update_panel_%1_%2.png").arg(name, suffix))));
        }
    }
}

} // namespace
} // namespace quorvel::test
