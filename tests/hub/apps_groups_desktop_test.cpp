// The Apps page's groups over the Linux desktop's workspace: running applications are
// the owners of windows on the desktop, installed ones its application entries.

#include "hub/apps_groups/application_list_dialog.h"
#include "hub/apps_groups/other_apps_editor.h"
#include "hub/apps_groups/routes_editor.h"

#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "platform/linux/desktop_workspace.h"
#include "support/real_desktop.h"
#include "support/sim_desktop_test.h"

#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>

namespace quorvel::test {
namespace {

const QString mousepadID = QStringLiteral("org.xfce.mousepad");

class AppsGroupsOnTheDesktop : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
};

TEST_F(AppsGroupsOnTheDesktop, rulesStartFromAppsWithAWindowAndTheInstalledEditorIsSuggested)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& session = *RealDesktop::shared();
    DesktopWorkspace workspace(session.display());
    AgentTargets targets(workspace);
    AgentRegistry registry(workspace, desktop.defaults(), preferences, targets);
    registry.refresh();

    QProcess* editor = session.launch(QStringLiteral("mousepad"));
    ASSERT_TRUE(editor) << "mousepad is needed";
    const auto ids = [](const QList<AgentTarget>& apps) {
        QStringList found;
        for (const AgentTarget& app : apps)
            found.append(app.bundleID);
        return found;
    };
    RoutesEditor rules({preferences, registry, targets, workspace, {}});
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return ids(rules.candidateApps()).contains(mousepadID); }));
    const QList<AgentTarget> candidates = rules.candidateApps();
    const auto mousepad = std::find_if(candidates.begin(), candidates.end(),
                                       [](const AgentTarget& app) { return app.bundleID == mousepadID; });
    EXPECT_FALSE(mousepad->name.isEmpty());
    EXPECT_NE(mousepad->name, mousepadID) << "named as its entry names it";
    EXPECT_FALSE(ids(candidates).contains(workspace.currentApplication().bundleIdentifier));

    OtherAppsEditor others({preferences, registry, targets, workspace, {}});
    EXPECT_TRUE(ids(others.suggestions()).contains(mousepadID));
    // The chooser lists the editor by its entry's name and icon, never by its file; in the
    // icon theme a desktop session names (the offscreen platform of the tests has none).
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    ApplicationListDialog chooser(workspace, ColorScheme::light);
    chooser.filterField()->setText(QStringLiteral("mousep"));
    ASSERT_EQ(chooser.list()->count(), 1);
    const QListWidgetItem* listed = chooser.list()->item(0);
    EXPECT_EQ(listed->text(), QStringLiteral("Mousepad"));
    EXPECT_FALSE(listed->icon().isNull()) << "the entry's themed icon";
    EXPECT_EQ(chooser.selectedID(), std::optional(mousepadID)) << "what the chooser hands back";
    others.otherAppChosen(chooser.selectedID());
    EXPECT_EQ(preferences.extraAppIDs(), QStringList{mousepadID});
    EXPECT_FALSE(ids(others.suggestions()).contains(mousepadID));

    session.end(editor);
}

} // namespace
} // namespace quorvel::test
