#include "hub/hub_window.h"
#include "hub/hub_symbols.h"
#include "hub/taskbar_presence.h"
#include "model/app_action.h"
#include "panels/symbols.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <functional>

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
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Home"), QStringLiteral("Shortcuts"), QStringLiteral("Workflows"),
                           QStringLiteral("Apps"), QStringLiteral("Voice"), QStringLiteral("Appearance"),
                           QStringLiteral("General"), QStringLiteral("Permissions"), QStringLiteral("Help")}));
    EXPECT_EQ(checked, QStringList{QStringLiteral("Voice")});
    EXPECT_EQ(fromRawValue<SettingsTab>(u"agents"), SettingsTab::agents);
    EXPECT_EQ(fromRawValue<SettingsTab>(u"Agents"), std::nullopt);
}

// Whether `draw` leaves a mark on a clear picture.
bool drawsSomething(const std::function<void(QPainter&)>& draw)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// The sidebar's pages and the actions show symbols a Linux desktop uses, a keyboard for the
// shortcuts: key symbols that a PC keyboard does not carry (a looped square for Command,
// Option, Control, Shift, Return) are drawn nowhere, whatever asks for them.
TEST(HubSymbols, pagesAndActionsHaveSymbolsAndNoneDrawsAKeyGlyph)
{
    const QRectF box(0, 0, 32, 32);
    const auto hubDraws = [&](const QString& name) {
        return drawsSomething([&](QPainter& painter) { drawHubSymbol(painter, name, box, 24, Qt::black); });
    };
    QStringList shown;
    for (const SettingsTab tab : topTabs() + bottomTabs())
        shown.append(symbol(tab));
    for (const auto& [action, rawName] : RawValues<AppAction>::table)
        shown.append(symbolName(action));
    EXPECT_EQ(symbol(SettingsTab::shortcuts), QStringLiteral("keyboard"));
    for (const QString& name : shown) {
        EXPECT_TRUE(hubDraws(name) || isKnownSymbol(name)) << name.toStdString();
    }

    const char* keyGlyphs[] = {"command", "option", "control", "shift", "return", "delete.left", "escape"};
    for (const char* key : keyGlyphs) {
        const QString name = QString::fromLatin1(key);
        EXPECT_FALSE(shown.contains(name)) << key;
        EXPECT_FALSE(hubDraws(name)) << key;
        EXPECT_FALSE(isKnownSymbol(name)) << key;
    }
}

} // namespace
} // namespace quorvel

namespace quorvel {
namespace {

TEST(TaskbarPresence, theApplicationStaysListedWhileAWindowNeedsItOrTheUserKeepsIt)
{
    const std::optional<bool> none;
    const struct {
        std::optional<bool> opening;
        bool hub, setup, feedback, keep;
        TaskbarPresence presence;
    } cases[] = {
        // A window about to show is listed, whatever the setting.
        {true, false, false, false, false, {true, true}},
        // The closing main window does not count, though it is still on screen.
        {false, true, false, false, false, {false, false}},
        {false, true, true, false, false, {true, false}},
        {false, true, false, true, false, {true, false}},
        {false, true, false, false, true, {true, true}},
        // Worked out afresh: the visible main window keeps the entry.
        {none, true, false, false, false, {true, true}},
        {none, false, false, false, false, {false, false}},
        {none, false, true, false, false, {true, false}},
        {none, false, false, false, true, {true, true}},
        {none, false, false, true, true, {true, false}},
    };
    for (const auto& c : cases) {
        const TaskbarPresence presence = taskbarPresence({c.opening, c.hub, c.setup, c.feedback, c.keep});
        EXPECT_EQ(presence, c.presence) << "opening " << (c.opening ? int(*c.opening) : -1) << " hub " << c.hub
                                        << " setup " << c.setup << " feedback " << c.feedback << " keep " << c.keep;
    }
}

TEST(HubWindow, closingLeavesTheWindowInTheTaskBarOnlyWhileTheUserKeepsItThere)
{
    bool keep = true;
    bool setup = false;
    HubWindow hub;
    hub.setTaskbarSources({[&] { return setup; }, {}, [&] { return keep; }});
    hub.show(SettingsTab::home);
    QWidget* window = hub.hubWindow();

    window->close();
    EXPECT_TRUE(window->isVisible()) << "kept listed, minimised";
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(hub.isParked());
    EXPECT_FALSE(hub.isVisible());

    keep = false;
    hub.updateTaskbarPresence(std::nullopt);
    EXPECT_FALSE(window->isVisible()) << "the setting turned off takes it out";

    hub.show(SettingsTab::general);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(hub.hubWindow(), window);
    window->close();
    EXPECT_FALSE(window->isVisible());

    // While the setup window gives the application its entry, the closed main window
    // stays out; once the setup closes, it comes back as the entry.
    keep = true;
    setup = true;
    hub.show(SettingsTab::home);
    window->close();
    EXPECT_FALSE(window->isVisible());
    setup = false;
    hub.updateTaskbarPresence(std::nullopt);
    EXPECT_TRUE(hub.isParked());
}

} // namespace
} // namespace quorvel

namespace quorvel {
namespace {

TEST(HubWindow, keptInTheTaskBarTheApplicationIsListedFromTheStart)
{
    bool keep = false;
    HubWindow hub;
    hub.setTaskbarSources({{}, {}, [&] { return keep; }});
    hub.updateTaskbarPresence(false);
    EXPECT_EQ(hub.hubWindow(), nullptr) << "not kept: no window is made";
    keep = true;
    hub.updateTaskbarPresence(false);
    ASSERT_NE(hub.hubWindow(), nullptr);
    EXPECT_TRUE(hub.isParked());
    EXPECT_TRUE(hub.hubWindow()->isMinimized());
}

} // namespace
} // namespace quorvel
