#include "saved_pictures.h"
#include "workflows_fixture.h"

#include "hub/hub_window.h"
#include "hub/prompts/prompts_group.h"
#include "hub/workflows/custom_action_editor.h"
#include "hub/workflows/workflows_page.h"
#include "panels/controls/settings_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::test {
namespace {

// Pictures of the Workflows page and of the prompts card in the main window, for a person
// to look at, and what each must show.
class WorkflowsScreenshots : public WorkflowsFixture {
protected:
    void shoot(const QString& name, ColorScheme scheme, const std::function<QWidget*()>& makePage,
               const std::function<void(QWidget&)>& arrange = {})
    {
        HubWindow hub;
        hub.setScheme(scheme);
        hub.setPageMaker([&](SettingsTab) { return makePage(); });
        hub.show(SettingsTab::actions);
        QWidget* page = hub.currentPage();
        ASSERT_NE(page, nullptr);
        if (arrange)
            arrange(*page);
        // Cards made again by the arrangement are laid out on later turns of the loop.
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        pictures.keep(name, scheme, hub.hubWindow()->grab().toImage());
    }

    SavedPictures pictures;

    QWidget* workflowsPage(ColorScheme scheme) { return new ActionsTab(listServices(), editorServices(), kit(scheme)); }

    void fill()
    {
        desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
        registry.start();
        CustomAction bugs = named(QStringLiteral("Bug report with my voice"));
        bugs.voice = true;
        bugs.markUp = true;
        bugs.ending = CustomAction::Ending::pasteAndSend;
        bugs.shortcut = Shortcut{28, modifierMask::command | modifierMask::option};
        store(bugs);
        CustomAction page = named(QString(), AppAction::selectionWithLink);
        page.place = CustomAction::Place::app(QStringLiteral("com.openai.chat"));
        store(page);
        CustomAction screen = named(QStringLiteral("Whole screen to a folder"), AppAction::fullScreen);
        screen.place = CustomAction::Place::folder();
        store(screen);
    }
};

void scrollDown(QWidget& page)
{
    auto* area = page.findChild<QScrollArea*>();
    area->widget()->adjustSize();
    QCoreApplication::processEvents();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

TEST_F(WorkflowsScreenshots, emptyCardsAndEditorInBothLooks)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        preferences.setCustomActions({});
        shoot(QStringLiteral("workflows-empty"), scheme, [&] { return workflowsPage(scheme); });
        fill();
        shoot(QStringLiteral("workflows-cards"), scheme, [&] { return workflowsPage(scheme); });
        shoot(
            QStringLiteral("workflows-editor"), scheme, [&] { return workflowsPage(scheme); },
            [&](QWidget& page) {
                auto& tab = static_cast<ActionsTab&>(page);
                tab.model().openEditor(preferences.customActions().at(1).id);
                // A refused shortcut shows its message under the field.
                tab.list()->editor()->model().shortcutChanged(
                    Shortcut{28, modifierMask::command | modifierMask::option});
            });
    }
    pictures.expectBothLooksDrawn();
    pictures.expectDiffer(QStringLiteral("workflows-empty"), QStringLiteral("workflows-cards"));
    pictures.expectDiffer(QStringLiteral("workflows-cards"), QStringLiteral("workflows-editor"));
}

TEST_F(WorkflowsScreenshots, promptsCardInBothLooks)
{
    QList<Prompt> prompts = Prompt::builtIns();
    prompts[1].text = QString();
    prompts[2].addTo = AppAction::page;
    prompts[3].text = QStringLiteral("Explain what this error means and how to fix it. Keep it short: a sentence or "
                                     "two, then the fix.\nQuote the line that fails.");
    preferences.setPrompts(prompts);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const auto makePage = [&] {
            auto* page = new SettingsPage(QStringLiteral("General"), 640);
            page->addContent(new PromptsGroup(preferences, lists, desktop.screens(), scheme));
            return page;
        };
        shoot(QStringLiteral("prompts"), scheme, makePage);
        shoot(QStringLiteral("prompts-end"), scheme, makePage, scrollDown);
    }
    pictures.expectBothLooksDrawn();
    pictures.expectDiffer(QStringLiteral("prompts"), QStringLiteral("prompts-end"));
}

} // namespace
} // namespace quorvel::test
