#include "hub/hub_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

namespace quorvel {
namespace {

TEST(HubWindow, oneWindowKeptAcrossShowsAndCloses)
{
    QStringList made;
    HubWindow hub;
    hub.setPageMaker([&](SettingsTab tab) {
        made.append(rawValue(tab));
        return new QLabel(rawValue(tab));
    });

    hub.show(SettingsTab::general);
    QWidget* window = hub.hubWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(window->size(), HubWindow::contentSize);
    EXPECT_EQ(window->minimumSize(), HubWindow::minimumSize);

    window->close();
    EXPECT_FALSE(hub.isVisible());
    hub.show(SettingsTab::permissions);
    EXPECT_EQ(hub.hubWindow(), window) << "closing only hides it";
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.selectedTab(), SettingsTab::permissions);
    const auto pages = window->findChildren<QLabel*>();
    ASSERT_EQ(pages.size(), 1) << "the page before is gone";
    EXPECT_EQ(pages.first()->text(), QStringLiteral("permissions"));

    // A click in the sidebar makes the page afresh.
    for (QToolButton* row : window->findChildren<QToolButton*>())
        if (row->text() == QStringLiteral("Workflows"))
            row->click();
    EXPECT_EQ(hub.selectedTab(), SettingsTab::actions);
    EXPECT_EQ(made, (QStringList{QStringLiteral("general"), QStringLiteral("permissions"), QStringLiteral("actions")}));
}

TEST(HubWindow, sidebarListsThePagesInOrderWithOnlyTheChosenOneMarked)
{
    HubWindow hub;
    hub.show(SettingsTab::voice);
    QStringList titles;
    QStringList checked;
    for (QToolButton* row : hub.hubWindow()->findChildren<QToolButton*>()) {
        titles.append(row->text());
        if (row->isChecked())
            checked.append(row->text());
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Home"), QStringLiteral("Shortcuts"), QStringLiteral("Workflows"),
                                   QStringLiteral("Apps"), QStringLiteral("Voice"), QStringLiteral("Appearance"),
                                   QStringLiteral("General"), QStringLiteral("Permissions"), QStringLiteral("Help")}));
    EXPECT_EQ(checked, QStringList{QStringLiteral("Voice")});
    EXPECT_EQ(fromRawValue<SettingsTab>(u"agents"), SettingsTab::agents);
    EXPECT_EQ(fromRawValue<SettingsTab>(u"Agents"), std::nullopt);
}

} // namespace
} // namespace quorvel
