#include "hub/settings/private_details_group.h"
#include "hub/settings/updates_group.h"

#include "panels/bundled_fonts.h"
#include "panels/controls/switch_row.h"
#include "panels/paint.h"

#include <QAbstractButton>
#include <QDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const QDateTime checkNoon(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

// An update checker in memory, as the shell would connect it.
struct CheckerStandIn {
    bool automatic = true;
    std::optional<QDateTime> last;
    int checks = 0;
    QDateTime now = checkNoon;

    UpdatesGroupModel::Source source(const QString& host = QStringLiteral("updates.quorvel.example"))
    {
        return {[this] { return automatic; },
                [this](bool on) { automatic = on; },
                [this] { return last; },
                [this] { ++checks; },
                [this] { return now; },
                QStringLiteral("1.4 (142)"),
                host};
    }
};

TEST(UpdatesGroup, showsTheVersionAndWhenTheLastCheckWas)
{
    CheckerStandIn checker;
    UpdatesGroupModel model(checker.source());
    UpdatesGroup group(model);
    EXPECT_EQ(group.versionTitle(), QStringLiteral("Version 1.4 (142)"));
    EXPECT_EQ(group.detailText(), QStringLiteral("Not checked yet."));
    EXPECT_EQ(group.noteText(),
              QStringLiteral("Once a day Quorvel reads a short list of versions on "
                             "updates.quorvel.example. Nothing about you or your computer goes "
                             "with it."));

    checker.last = checkNoon.addSecs(-3 * 3600);
    model.refresh(); // the checker finished a check
    EXPECT_EQ(group.detailText(), QStringLiteral("Last checked 3 hours ago."));

    group.checkNowButton()->click();
    EXPECT_EQ(checker.checks, 1);
}

TEST(UpdatesGroup, theSwitchShowsAndWritesTheCheckersSetting)
{
    CheckerStandIn checker;
    checker.automatic = false;
    UpdatesGroupModel model(checker.source());
    UpdatesGroup group(model);
    EXPECT_FALSE(group.automaticSwitch()->isChecked()) << "the updater's own setting from the first drawing on";
    group.automaticSwitch()->click();
    EXPECT_TRUE(checker.automatic);
    group.automaticSwitch()->click();
    EXPECT_FALSE(checker.automatic);
}

TEST(UpdatesGroup, aBuildWithoutAFeedSaysItChecksNothing)
{
    CheckerStandIn checker;
    UpdatesGroupModel model(checker.source(QString()));
    EXPECT_EQ(model.note(), QStringLiteral("This build of Quorvel doesn't check for new versions."));
}

TEST(UpdatesGroup, relativeDatesUseTheLargestWholeUnit)
{
    const QList<std::pair<qint64, QString>> cases = {
        {10, QStringLiteral("now")},
        {60, QStringLiteral("1 minute ago")},
        {59 * 60, QStringLiteral("59 minutes ago")},
        {3600, QStringLiteral("1 hour ago")},
        {23 * 3600, QStringLiteral("23 hours ago")},
        {24 * 3600, QStringLiteral("yesterday")},
        {3 * 86400, QStringLiteral("3 days ago")},
        {8 * 86400, QStringLiteral("last week")},
        {21 * 86400, QStringLiteral("3 weeks ago")},
        {45 * 86400, QStringLiteral("last month")},
        {200 * 86400, QStringLiteral("6 months ago")},
        {400 * 86400, QStringLiteral("last year")},
        {800 * 86400, QStringLiteral("2 years ago")},
        {-600, QStringLiteral("now")}, // a clock set back
    };
    for (const auto& [secondsAgo, text] : cases)
        EXPECT_EQ(relativeDateText(checkNoon.addSecs(-secondsAgo), checkNoon), text) << secondsAgo;
}

TEST(PrivateDetailsGroup, showsTheHostsValueAndWritesItBack)
{
    bool hide = true;
    int writes = 0;
    PrivateDetailsGroup group({[&] { return hide; },
                               [&](bool on) {
                                   hide = on;
                                   ++writes;
                               }});
    EXPECT_TRUE(group.privateDetailsSwitch()->isChecked());
    group.privateDetailsSwitch()->click();
    EXPECT_FALSE(hide);
    hide = true;
    group.refresh();
    EXPECT_TRUE(group.privateDetailsSwitch()->isChecked());
    EXPECT_EQ(writes, 1) << "showing the host's value writes nothing";
}

// Pictures for a person to look at: both cards in both looks.
TEST(SettingsGroupsPictures, savesTheUpdatesAndPrivateDetailsCards)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    CheckerStandIn checker;
    checker.last = checkNoon.addSecs(-2 * 86400);
    UpdatesGroupModel model(checker.source());
    bool hide = true;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QWidget page;
        setAppearance(&page, scheme);
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, Paint::backdrop.in(scheme));
        page.setPalette(palette);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(24);
        column->addWidget(new UpdatesGroup(model));
        column->addWidget(new PrivateDetailsGroup({[&] { return hide; }, [&](bool on) { hide = on; }}));
        page.setFixedWidth(640);
        page.resize(640, page.hasHeightForWidth() ? page.heightForWidth(640) : page.sizeHint().height());
        page.show();
        const QString suffix = scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        EXPECT_TRUE(page.grab().save(folder.filePath(QStringLiteral("settings_updates_private_%1.png").arg(suffix))));
    }
}

} // namespace
} // namespace quorvel
