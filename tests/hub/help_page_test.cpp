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

} // namespace
} // namespace quorvel::test
