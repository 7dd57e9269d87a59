#include "hub/shortcuts/shortcuts_tab.h"

#include "hub/settings/line_text.h"
#include "hub/settings/shortcut_row.h"
#include "hub/shortcuts/links_group.h"
#include "input/hotkey_center.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/dropdown/dropdown.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

QList<DropdownItem<int>> mouseButtonItems()
{
    const auto item = [](int value, const QString& title) {
        return DropdownItem<int>{value, DropdownRow{localizedText(title)}};
    };
    return {item(0, QStringLiteral("Off")), item(2, QStringLiteral("Middle button")),
            item(3, QStringLiteral("Back side button")), item(4, QStringLiteral("Forward side button"))};
}

} // namespace

const QList<AppAction>& ShortcutsTab::rememberedActions()
{
    static const QList<AppAction> actions{AppAction::palette, AppAction::screenshot, AppAction::screenshotMarkup};
    return actions;
}

QList<AppAction> ShortcutsTab::directActions()
{
    QList<AppAction> actions;
    for (const auto& [action, raw] : RawValues<AppAction>::table)
        if (!rememberedActions().contains(action))
            actions.append(action);
    return actions;
}

ShortcutsTab::ShortcutsTab(Services services, QWidget* parent)
    : QWidget(parent)
    , services(std::move(services))
    , settingsPage(new SettingsPage(QStringLiteral("Shortcuts"), SettingsPage::usualWidth))
{
    settingsPage->addContent(rememberedGroup());
    settingsPage->addContent(mouseButtonGroup());
    settingsPage->addContent(directGroup());
    Preferences& preferences = this->services.preferences;
    links = new LinksGroup({[&preferences] { return preferences.allowLinks(); },
                            [&preferences](bool on) { preferences.setAllowLinks(on); }},
                           this->services.pasteboard, this->services.openLinksGuide);
    connect(&preferences, &Preferences::allowLinksChanged, links, &LinksGroup::refresh);
    settingsPage->addContent(links);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);

    connect(&this->services.hotkeys, &HotkeyCenter::failedChanged, this, &ShortcutsTab::showFailures);
    showFailures();
}

ShortcutsTab::~ShortcutsTab()
{
    // A cap that records ends its recording as its row goes, after this page's lists are gone:
    // the centre's news of the shortcuts registered again must not reach this page then.
    disconnect(&services.hotkeys, nullptr, this, nullptr);
}

QWidget* ShortcutsTab::rememberedGroup()
{
    auto* group = new SettingsGroup(
        QStringLiteral("The ones to remember"),
        QStringLiteral("In the Send list, a letter sends straight away, and Shift + letter gives more options. The "
                       "simple way: drag over an area and it goes straight to your agent. Alt lets you draw on it "
                       "first. Click a key to change it."));
    for (const AppAction action : rememberedActions()) {
        auto* row = new ShortcutRow(action, services.hotkeys, services.recorder, services.keyboardLayout,
                                    {.showTitle = true, .showsChange = true});
        remembered.append(row);
        group->addRow(row);
    }
    return group;
}

QWidget* ShortcutsTab::mouseButtonGroup()
{
    auto* group = new SettingsGroup(
        QStringLiteral("Mouse button"),
        QStringLiteral("Click it anywhere to open the Send list. Hold it and drag to take a screenshot of that area "
                       "straight away. That button stops doing its usual job, like going back a page."));
    Preferences& preferences = services.preferences;
    auto* chooser =
        new Dropdown<int>(services.dropdowns, services.screens, mouseButtonItems(), preferences.mouseButton(),
                          {localizedText(QStringLiteral("Mouse button")), QString(), 300});
    chooser->setOnChoose([&preferences](int value) { preferences.setMouseButton(value); });
    connect(&preferences, &Preferences::mouseButtonChanged, chooser,
            [chooser, &preferences] { chooser->setSelection(preferences.mouseButton()); });
    mouseButton = chooser;

    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new LineText(localizedText(QStringLiteral("Open the Send list with"))), 1, Qt::AlignVCenter);
    line->addWidget(chooser, 0, Qt::AlignVCenter);
    group->addRow(row);
    return group;
}

QWidget* ShortcutsTab::directGroup()
{
    auto* group = new SettingsGroup(
        QStringLiteral("Direct shortcuts, if you want them"),
        QStringLiteral("Any of these can have its own keys. Quorvel checks the desktop's and its own shortcuts, but "
                       "other apps don't always report theirs. If a shortcut does nothing, or does two things, choose "
                       "another."));
    for (const AppAction action : directActions()) {
        auto* row = new ShortcutRow(action, services.hotkeys, services.recorder, services.keyboardLayout,
                                    {.showTitle = true, .showsChange = false});
        row->setObjectName(rawValue(action));
        direct.append(row);
        group->addRow(row);
    }
    return group;
}

void ShortcutsTab::showFailures()
{
    const auto failed = services.hotkeys.failed();
    for (ShortcutRow* row : remembered + direct) {
        const auto problem = failed.constFind(row->model().action());
        row->setProblem(problem == failed.cend() ? std::nullopt : std::optional(*problem));
    }
}

} // namespace quorvel
