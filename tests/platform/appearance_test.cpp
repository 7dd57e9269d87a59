#include "platform/qt/qt_appearance.h"
#include "support/sim_desktop_test.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>

namespace quorvel::test {
namespace {

class AppearanceTest : public SimDesktopTest {
protected:
    sim::SimAppearance& theme() { return desktop.theme(); }
    QList<ColorScheme> announced;

    void SetUp() override
    {
        QObject::connect(&theme(), &Appearance::effectiveSchemeChanged,
                         [this](ColorScheme scheme) { announced.append(scheme); });
    }
};

TEST_F(AppearanceTest, theApplicationsChoiceOverridesTheDesktopAndOnlyRealChangesAreAnnounced)
{
    const Appearance& appearance = desktop.appearance();
    theme().setSystemScheme(ColorScheme::dark);
    theme().setApplicationScheme(ColorScheme::light);
    theme().setSystemScheme(ColorScheme::light); // hidden by the application's choice
    theme().setApplicationScheme(std::nullopt); // the desktop is light as well
    EXPECT_EQ(appearance.effectiveScheme(), ColorScheme::light);
    theme().setSystemScheme(ColorScheme::dark);

    EXPECT_EQ(announced, (QList<ColorScheme>{ColorScheme::dark, ColorScheme::light, ColorScheme::dark}));
    EXPECT_EQ(appearance.effectiveScheme(), ColorScheme::dark);
    EXPECT_EQ(appearance.applicationScheme(), std::nullopt);
}

TEST(QtAppearanceTest, followsTheDesktopsPaletteAsItChanges)
{
    const QPalette original = QApplication::palette();
    QtAppearance appearance;
    QSignalSpy changes(&appearance, &Appearance::effectiveSchemeChanged);
    ASSERT_EQ(appearance.systemScheme(), ColorScheme::light) << "the offscreen desktop's palette is light";

    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    EXPECT_EQ(appearance.systemScheme(), ColorScheme::dark);
    EXPECT_EQ(changes.count(), 1);

    appearance.setApplicationScheme(ColorScheme::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(30, 30, 30)) << "the desktop's palette stays";
    QApplication::setPalette(original);
    EXPECT_EQ(appearance.systemScheme(), ColorScheme::light);
}

} // namespace
} // namespace quorvel::test
