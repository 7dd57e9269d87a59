#include "hub/appearance/appearance_fields.h"
#include "hub/appearance/look_preview.h"
#include "hub/apps_groups/application_list_dialog.h"
#include "hub/apps_groups/other_apps_group.h"
#include "hub/apps_groups/routes_group.h"
#include "hub/apps_groups/usual_place_group.h"
#include "hub/dictation_key/hold_to_dictate_group.h"
#include "hub/help/help_page.h"

#include "hub_groups_fixture.h"
#include "panels/bundled_fonts.h"
#include "panels/paint.h"
#include "saved_pictures.h"

#include <QDir>
#include <QListWidget>
#include <QVBoxLayout>

namespace quorvel::test {
namespace {

// Pictures of the settings groups for a person to look at, and what each must show.
class HubGroupsPictures : public HubGroupsFixture {
protected:
    HubGroupsPictures()
    {
        registerBundledFonts();
        desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
        desktop.apps().install(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"));
        desktop.apps().launch(QStringLiteral("com.slack.Slack"), QStringLiteral("Slack"));
        desktop.apps().launch(QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"));
        for (const auto& [id, name] :
             {std::pair{QStringLiteral("org.telegram.desktop"), QStringLiteral("Telegram")},
              std::pair{QStringLiteral("thunderbird"), QStringLiteral("Thunderbird")},
              std::pair{QStringLiteral("md.obsidian.Obsidian"), QStringLiteral("Obsidian")},
              std::pair{QStringLiteral("code"), QStringLiteral("Visual Studio Code")},
              std::pair{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor")},
              std::pair{QStringLiteral("libreoffice-writer"), QStringLiteral("LibreOffice Writer")}})
            desktop.apps().install(id, name);
        registry.refresh();
    }

    // Lays `content` out on a page of the window's backdrop in each look and saves it.
    void save(const QString& name, const std::function<QWidget*()>& make, int width = 640)
    {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            QWidget page;
            setAppearance(&page, scheme);
            page.setAutoFillBackground(true);
            QPalette palette = page.palette();
            palette.setColor(QPalette::Window, Paint::backdrop.in(scheme));
            page.setPalette(palette);
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            column->addWidget(make());
            column->addStretch(1);
            page.setFixedWidth(width);
            page.resize(width, page.hasHeightForWidth() ? page.heightForWidth(width) : page.sizeHint().height());
            page.show();
            nextTurn();
            pictures.keep(name, scheme, page.grab().toImage());
        }
        pictures.expectBothLooksDrawn();
    }

    SavedPictures pictures;
};

TEST_F(HubGroupsPictures, savesTheAppearanceFieldsBesideTheLookPreview)
{
    preferences.setAccent(AccentChoice::blue);
    preferences.setPanelCorner(PanelCorner::topRight);
    save(
        QStringLiteral("hub_appearance"),
        [this] {
            auto* both = new QWidget;
            auto* row = new QHBoxLayout(both);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(24);
            row->addWidget(new AppearanceFields(preferences, dropdowns, desktop.screens()), 3);
            auto* preview = new LookPreview(preferences);
            preview->setMinimumSize(320, 200);
            row->addWidget(preview, 2, Qt::AlignTop);
            return both;
        },
        1000);
}

TEST_F(HubGroupsPictures, savesTheAppsGroups)
{
    preferences.setRoutes({{QStringLiteral("com.slack.Slack"), QStringLiteral("com.openai.chat")},
                           {QStringLiteral("org.gone.Away"), QStringLiteral("com.anthropic.claudefordesktop")}});
    preferences.setExtraAppIDs({QStringLiteral("org.xfce.mousepad")});
    save(QStringLiteral("hub_apps_groups"), [this] {
        auto* groups = new QWidget;
        auto* column = new QVBoxLayout(groups);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(24);
        column->addWidget(new UsualPlaceGroup(preferences, registry, targets, dropdowns, desktop.screens()));
        column->addWidget(
            new RoutesGroup({preferences, registry, targets, desktop.workspace(), {}}, dropdowns, desktop.screens()));
        auto* other = new OtherAppsGroup({preferences, registry, targets, desktop.workspace(), {}});
        other->editor().otherAppChosen(desktop.workspace().currentApplication().bundleIdentifier);
        column->addWidget(other);
        return groups;
    });
}

TEST_F(HubGroupsPictures, savesTheDictationKeyWhileRecordingAfterARefusal)
{
    save(QStringLiteral("hub_dictation_key"), [this] {
        auto* group = new HoldToDictateGroup(preferences, trigger, dropdowns, desktop.screens());
        group->recorder().setKey(DictationKeyRecorder::pressAKey);
        group->recorder().handle({RecordedKeyEvent::Kind::keyDown, 0, 0});
        return group;
    });
}

TEST_F(HubGroupsPictures, savesTheHelpPage)
{
    save(
        QStringLiteral("hub_help"),
        [this] {
            auto* page = new HelpPage({{[] { return true; }, [](bool) {}, [] { return std::optional<QDateTime>(); },
                                        [] {}, [] { return QDateTime::currentDateTimeUtc(); },
                                        QStringLiteral("1.4 (142)"), QStringLiteral("updates.quorvel.example")},
                                       desktop.pasteboard(),
                                       QStringLiteral("1.4 (142)"),
                                       QStringLiteral("help@quorvel.example"),
                                       QStringLiteral("updates.quorvel.example"),
                                       false,
                                       false,
                                       {},
                                       {},
                                       {},
                                       {}});
            page->setMinimumHeight(1500);
            return page;
        },
        760);
}

TEST_F(HubGroupsPictures, savesTheApplicationChooser)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ApplicationListDialog dialog(desktop.workspace(), scheme);
        dialog.list()->setCurrentRow(2);
        dialog.show();
        nextTurn();
        pictures.keep(QStringLiteral("hub_application_chooser"), scheme, dialog.grab().toImage());
    }
    pictures.expectBothLooksDrawn();
}

} // namespace
} // namespace quorvel::test
