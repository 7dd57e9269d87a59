#include "hub/apps/apps_page.h"
#include "hub/general/appearance_page.h"
#include "hub/general/general_page.h"
#include "hub/hub_window.h"
#include "hub/permissions/permissions_page.h"
#include "hub/settings/line_text.h"
#include "hub/voice/voice_page.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown_list.h"

#include "delivery/save_folder.h"
#include "home_fixture.h"
#include "saved_pictures.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorvel::test {
namespace {

// A card standing for one that another part of the main window makes.
QWidget* standIn(const QString& title, int rows = 1)
{
    auto* group = new SettingsGroup(title);
    for (int row = 0; row < rows; ++row)
        group->addRow(new LineText(QStringLiteral("%1, row %2").arg(title).arg(row + 1),
                                   QStringLiteral("Made by its own part of the main window.")));
    return group;
}

// Rows standing for content that another part puts inside one of this page's cards.
QWidget* standInRows(const QString& title, int rows)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (int row = 0; row < rows; ++row)
        column->addWidget(new LineText(QStringLiteral("%1, row %2").arg(title).arg(row + 1),
                                       QStringLiteral("Made by its own part of the main window.")));
    return content;
}

// Every page of this part in both looks, with stand-ins for the cards of other parts, for a
// person to look at, and what each must show.
class SettingsPagesPictures : public HomeFixture {
protected:
    DropdownList dropdowns{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                           [] { return ColorScheme::light; }};
    SaveFolder folder{desktop.defaults(), nullptr};
    ColorScheme scheme = ColorScheme::light;
    SavedPictures pictures;

    void SetUp() override
    {
        HomeFixture::SetUp();
        desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
        desktop.apps().install(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"));
        desktop.apps().install(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
        preferences.setCustomAgentIDs({QStringLiteral("org.example.Notes")});
        registry.refresh();
        desktop.login().setFailure(QStringLiteral("Can't make the folder /home/ada/.config/autostart."));
    }

    QWidget* make(SettingsTab tab)
    {
        switch (tab) {
        case SettingsTab::general: {
            auto* page = new GeneralPage(
                {preferences,
                 *history,
                 folder,
                 desktop.loginItems(),
                 {dropdowns, desktop.screens()},
                 scheme,
                 QDir::homePath(),
                 {QStringLiteral("6B1D0C2E-93A4"), {}, QUrl(QStringLiteral("https://example.org")), {}, scheme},
                 {},
                 {}},
                {[] { return standIn(QStringLiteral("Prompts"), 2); }});
            page->loginSwitchRow()->click(); // fails: the error shows under the switch
            return page;
        }
        case SettingsTab::appearance:
            return new AppearancePage({[] { return standIn(QStringLiteral("Appearance fields"), 7); },
                                       [] { return standIn(QStringLiteral("Look preview")); }});
        case SettingsTab::agents: {
            auto* page = new AppsPage({registry, targets, preferences, {}, scheme},
                                      {[] { return standIn(QStringLiteral("Usual place")); },
                                       [] { return standIn(QStringLiteral("Other apps")); },
                                       [] { return standIn(QStringLiteral("Routes")); }});
            page->model().add(QStringLiteral("org.mozilla.firefox"));
            return page;
        }
        case SettingsTab::permissions:
            return new PermissionsPage(desktop.permissions(), desktop.scheduler(), scheme);
        case SettingsTab::voice: {
            auto loader = [](const std::optional<QString>&, std::function<void(VoiceLoad)> done) {
                done({{{QStringLiteral("en-US"), true}, {QStringLiteral("pl-PL"), false}},
                      {SpeechAvailability::Kind::ready, QStringLiteral("en-US"), {}, {}}});
            };
            return new VoicePage({preferences, loader, QStringLiteral("en-US"), {dropdowns, desktop.screens()}, scheme},
                                 {[] { return standInRows(QStringLiteral("Hold to dictate"), 3); }});
        }
        default:
            return nullptr;
        }
    }

    void shoot(SettingsTab tab, const QString& name, qreal scrolled = 0)
    {
        HubWindow hub;
        hub.setScheme(scheme);
        hub.setPageMaker([this](SettingsTab shown) { return make(shown); });
        hub.show(tab);
        QWidget* page = hub.currentPage();
        ASSERT_NE(page, nullptr);
        QCoreApplication::processEvents();
        for (auto* area : page->findChildren<QScrollArea*>())
            area->verticalScrollBar()->setValue(int(area->verticalScrollBar()->maximum() * scrolled));
        QCoreApplication::processEvents();
        pictures.keep(name, scheme, hub.hubWindow()->grab().toImage());
    }
};

TEST_F(SettingsPagesPictures, everyPageInBothLooks)
{
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied);
    for (const ColorScheme look : {ColorScheme::light, ColorScheme::dark}) {
        scheme = look;
        shoot(SettingsTab::general, QStringLiteral("general-top"));
        shoot(SettingsTab::general, QStringLiteral("general-middle"), 0.5);
        shoot(SettingsTab::general, QStringLiteral("general-bottom"), 1);
        shoot(SettingsTab::appearance, QStringLiteral("appearance"));
        shoot(SettingsTab::agents, QStringLiteral("apps"));
        shoot(SettingsTab::permissions, QStringLiteral("permissions"));
        shoot(SettingsTab::voice, QStringLiteral("voice"));
    }
    pictures.expectBothLooksDrawn();
    pictures.expectDiffer(QStringLiteral("general-top"), QStringLiteral("general-middle"));
    pictures.expectDiffer(QStringLiteral("general-middle"), QStringLiteral("general-bottom"));
    const QStringList pages{QStringLiteral("general-top"), QStringLiteral("appearance"), QStringLiteral("apps"),
                            QStringLiteral("permissions"), QStringLiteral("voice")};
    for (qsizetype one = 0; one < pages.size(); ++one)
        for (qsizetype other = one + 1; other < pages.size(); ++other)
            pictures.expectDiffer(pages[one], pages[other]);
}

} // namespace
} // namespace quorvel::test
