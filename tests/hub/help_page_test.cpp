#include "hub/help/help_page.h"

#include "hub/settings/line_text.h"
#include "panels/controls/settings_page.h"
#include "support/sim_desktop_test.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>

namespace quorvel::test {
namespace {

class HelpPageTest : public SimDesktopTest {
protected:
    HelpPage::Services services()
    {
        return {{[] { return true; }, [](bool) {}, [] { return std::optional<QDateTime>(); }, [] {},
                 [] { return QDateTime::currentDateTimeUtc(); }, QStringLiteral("1.4 (142)"),
                 QStringLiteral("updates.quorvel.example")},
                desktop.pasteboard(),
                QStringLiteral("1.4 (142)"),
                QStringLiteral("help@quorvel.example"),
                QStringLiteral("updates.quorvel.example"),
                true,
                true,
                [this] { handed.append(QStringLiteral("bug")); },
                [this] { handed.append(QStringLiteral("feedback")); },
                [this] { handed.append(QStringLiteral("permissions")); },
                [this] { handed.append(QStringLiteral("setup")); }};
    }

    QStringList handed;
};

TEST_F(HelpPageTest, copyLeavesOnlyTheVersionLineOnTheClipboard)
{
    desktop.pasteboard().write({{Pasteboard::pngType, QByteArray("\x89PNG picture")},
                                {Pasteboard::fileListType, QByteArray("file:///tmp/a.png")},
                                {Pasteboard::textType, QByteArray("earlier text")}});
    HelpPage page(services());
    page.button(QStringLiteral("Copy"))->click();
    EXPECT_EQ(desktop.pasteboard().types(), QStringList{Pasteboard::textType});
    EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("Quorvel 1.4 (142)"));
}

TEST_F(HelpPageTest, eachButtonHandsOverToItsWindow)
{
    HelpPage page(services());
    EXPECT_EQ(page.page()->titleLabel()->text(), QStringLiteral("Help"));
    bool namesTheHost = false;
    for (const LineText* line : page.findChildren<LineText*>())
        namesTheHost |= line->detail().contains(QStringLiteral(" updates.quorvel.example for a new version"));
    EXPECT_TRUE(namesTheHost) << "the host stands as a word of its own";
    const QList<std::pair<QString, QString>> buttons{{QStringLiteral("Report a problem"), QStringLiteral("bug")},
                                                     {QStringLiteral("Write to us"), QStringLiteral("feedback")},
                                                     {QStringLiteral("Permissions"), QStringLiteral("permissions")},
                                                     {QStringLiteral("Start"), QStringLiteral("setup")}};
    for (const auto& [title, window] : buttons) {
        handed.clear();
        ASSERT_TRUE(page.button(title)) << title.toStdString();
        page.button(title)->click();
        EXPECT_EQ(handed, QStringList{window}) << title.toStdString();
    }
}

// The page says only what this build does: no speech language is ever downloaded, and
// only a place the build has is named.
TEST(HelpPageOnline, namesOnlyTheReasonsThisBuildHas)
{
    const QString host = QStringLiteral("updates.quorvel.example");
    const struct {
        QString host;
        bool feedback, usage;
        QString said;
    } cases[] = {
        {{}, false, false, QStringLiteral("Quorvel itself never goes online.")},
        {host, false, false,
         QStringLiteral("It goes online only to check updates.quorvel.example for a new version "
                        "once a day.")},
        {{}, true, false, QStringLiteral("It goes online only to send feedback when you press Send.")},
        {host, true, true,
         QStringLiteral("It goes online only to check updates.quorvel.example for a new version once a day, to send "
                        "feedback when you press Send and to share anonymous usage unless you turn it off in "
                        "General.")},
    };
    for (const auto& example : cases)
        EXPECT_EQ(onlineDetail(example.host, example.feedback, example.usage), example.said);
}

TEST_F(HelpPageTest, claimsNoDownloadAndNoPrivacyMarkForEveryCopy)
{
    HelpPage page(services());
    QString said;
    for (const LineText* line : page.findChildren<LineText*>())
        said += line->title() + QLatin1Char('\n') + line->detail() + QLatin1Char('\n');
    EXPECT_FALSE(said.contains(QStringLiteral("download"))) << "this build downloads nothing";
    EXPECT_FALSE(said.contains(QStringLiteral("What Quorvel copies is marked private")))
        << "a picture carries no mark for clipboard managers";
    EXPECT_TRUE(said.contains(QStringLiteral("What looks like a password is hidden on screen; copied, it is marked "
                                             "private for clipboard managers")));
}

} // namespace
} // namespace quorvel::test
