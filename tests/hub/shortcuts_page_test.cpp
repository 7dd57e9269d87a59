// The Shortcuts page over a hotkey centre and settings on the simulated desktop, driven
// through its widgets as a user would: clicks on the key caps, keys pressed while one
// records, the mouse-button chooser and the links card.

#include "hub/hub_window.h"
#include "hub/settings/shortcut_field.h"
#include "hub/settings/shortcut_recorder.h"
#include "hub/settings/shortcut_row.h"
#include "hub/shortcuts/links_group.h"
#include "hub/shortcuts/shortcuts_tab.h"

#include "flow/link_grammar.h"
#include "input/hotkey_center.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown.h"
#include "panels/dropdown/dropdown_list.h"
#include "platform/key_codes.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace quorvel::test {
namespace {

constexpr quint32 pageCtrlShift = modifierMask::command | modifierMask::shift;
constexpr quint32 keyCode5 = 23;

class ShortcutsPageTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    std::unique_ptr<HotkeyCenter> center;
    std::unique_ptr<ShortcutRecorder> recorder;
    DropdownList list{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                      [] { return ColorScheme::light; }};
    std::unique_ptr<ShortcutsTab> tab;
    int guidesOpened = 0;
    QList<AppAction> ran;

    // The centre as at a start, with what the store holds registered.
    void start()
    {
        center = std::make_unique<HotkeyCenter>(HotkeyCenter::Services{desktop.hotKeys(), preferences,
                                                                       desktop.defaults(), desktop.systemShortcuts(),
                                                                       desktop.workspace(), desktop.scheduler()});
        center->onAction = [this](AppAction action) { ran.append(action); };
        center->installHandler();
        center->registerAll();
        recorder = std::make_unique<ShortcutRecorder>(*center);
    }

    ShortcutsTab* makeTab()
    {
        return new ShortcutsTab(ShortcutsTab::Services{*center, preferences, *recorder, desktop.keyboard(),
                                                       desktop.pasteboard(), list, desktop.screens(),
                                                       [this] { ++guidesOpened; }});
    }

    // The page as the main window makes it, on screen.
    ShortcutsTab& open()
    {
        start();
        tab.reset(makeTab());
        tab->resize(900, 700);
        tab->show();
        QCoreApplication::processEvents();
        return *tab;
    }

    ~ShortcutsPageTest() override
    {
        // The page goes before the recorder and the centre it records through.
        tab.reset();
        recorder.reset();
    }

    ShortcutRow& row(AppAction action, ShortcutsTab* page = nullptr) const
    {
        page = page ? page : tab.get();
        for (ShortcutRow* each : page->rememberedRows() + page->directRows())
            if (each->model().action() == action)
                return *each;
        ADD_FAILURE() << "no row for " << rawValue(action).toStdString();
        return *page->rememberedRows().first();
    }

    // The pointer comes over the field and clicks its key cap.
    static void clickCap(ShortcutRow& target)
    {
        ShortcutField& field = *target.field();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&field, &enter);
        QTest::mouseClick(field.capButton(), Qt::LeftButton);
    }

    static void leave(ShortcutRow& target)
    {
        QEvent leaving(QEvent::Leave);
        QCoreApplication::sendEvent(target.field(), &leaving);
    }

    // A key pressed while the page's window has the keyboard, as the X server reports it:
    // by its position on the keyboard.
    void press(int qtKey, quint32 keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* target = nullptr)
    {
        target = target ? target : tab.get();
        const quint32 scanCode = evdevCodeForKeyCode(keyCode).value_or(0) + 8;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, qtKey, modifiers, scanCode, 0, 0);
            QCoreApplication::sendEvent(target, &key);
        }
    }

    int registered() const { return int(desktop.hotKeyRegistry().registered().size()); }
};

TEST_F(ShortcutsPageTest, withNothingStoredTheRememberedRowsShowTheDefaultsAndTheDirectOnesNone)
{
    open();
    QList<AppAction> rememberedActions;
    for (ShortcutRow* each : tab->rememberedRows())
        rememberedActions.append(each->model().action());
    EXPECT_EQ(rememberedActions,
              (QList<AppAction>{AppAction::palette, AppAction::screenshot, AppAction::screenshotMarkup}));
    const QStringList caps{QStringLiteral("Ctrl+Shift+1"), QStringLiteral("Ctrl+Shift+2"),
                           QStringLiteral("Ctrl+Alt+Shift+2")};
    for (qsizetype index = 0; index < caps.size(); ++index) {
        ShortcutRow& each = *tab->rememberedRows()[index];
        EXPECT_EQ(each.field()->capText(), caps[index]);
        EXPECT_TRUE(each.resetButton()->isHidden());
        ASSERT_NE(each.field()->changeButton(), nullptr) << "the ones to remember have a Change button";
        EXPECT_EQ(each.field()->changeButton()->text(), QStringLiteral("Change"));
    }

    QList<AppAction> directActions;
    for (ShortcutRow* each : tab->directRows()) {
        directActions.append(each->model().action());
        EXPECT_EQ(each->field()->capText(), QStringLiteral("None"));
        EXPECT_TRUE(each->resetButton()->isHidden());
        EXPECT_EQ(each->field()->changeButton(), nullptr) << "a direct row changes by its key cap alone";
    }
    EXPECT_EQ(directActions,
              (QList<AppAction>{AppAction::record, AppAction::file, AppAction::dictate, AppAction::voiceCommand,
                                AppAction::selection, AppAction::page, AppAction::window, AppAction::fullScreen,
                                AppAction::clipboard, AppAction::textFromArea, AppAction::selectionWithLink,
                                AppAction::screenshotToClipboard, AppAction::longScreenshot, AppAction::repeatLast}));
}

TEST_F(ShortcutsPageTest, aRecordedShortcutIsStoredAndWorksAtOnce)
{
    open();
    ShortcutRow& sendList = row(AppAction::palette);
    clickCap(sendList);
    ASSERT_TRUE(sendList.field()->isRecording());
    EXPECT_EQ(sendList.field()->capText(), QStringLiteral("Press keys…"));
    EXPECT_EQ(sendList.field()->changeButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(registered(), 0) << "our own grabs are released while a field records";

    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(tab.get(), &ctrl);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier);
    QCoreApplication::sendEvent(tab.get(), &alt);
    EXPECT_EQ(sendList.field()->capText(), QStringLiteral("Ctrl+Alt+…"));

    press(Qt::Key_5, keyCode5, Qt::ControlModifier | Qt::AltModifier);
    const Shortcut chosen{keyCode5, modifierMask::command | modifierMask::option};
    EXPECT_FALSE(sendList.field()->isRecording());
    EXPECT_EQ(sendList.field()->capText(), QStringLiteral("Ctrl+Alt+5"));
    EXPECT_FALSE(sendList.resetButton()->isHidden()) << "it differs from the default now";
    EXPECT_EQ(desktop.defaults().data(QStringLiteral("shortcut.palette")),
              QByteArray(R"({"keyCode":23,"modifiers":2304})"));

    EXPECT_FALSE(desktop.hotKeyRegistry().press(18, pageCtrlShift)) << "the old chord is free again";
    EXPECT_TRUE(desktop.hotKeyRegistry().press(chosen.keyCode, chosen.modifiers));
    settle();
    EXPECT_EQ(ran, QList<AppAction>{AppAction::palette});

    QTest::mouseClick(sendList.resetButton(), Qt::LeftButton);
    EXPECT_EQ(sendList.field()->capText(), QStringLiteral("Ctrl+Shift+1"));
    EXPECT_TRUE(sendList.resetButton()->isHidden());
}

TEST_F(ShortcutsPageTest, refusalsClearingAndCancellingInOneRow)
{
    open();
    ShortcutRow& area = row(AppAction::screenshot);
    clickCap(area);

    press(Qt::Key_A, 0, Qt::AltModifier);
    EXPECT_EQ(area.messageText(),
              QStringLiteral("Add Ctrl or Super. Without one, this key would be taken from every app."));
    EXPECT_TRUE(area.field()->isRecording()) << "a refused chord keeps the field recording";
    EXPECT_EQ(area.field()->capText(), QStringLiteral("Press keys…"));

    press(Qt::Key_1, 18, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area.messageText(), QStringLiteral("Already used for “Open the Send list”."));

    press(Qt::Key_Escape, 53);
    EXPECT_FALSE(area.field()->isRecording());
    EXPECT_TRUE(area.messageText().isEmpty()) << "a cancel clears the message";
    EXPECT_EQ(area.field()->capText(), QStringLiteral("Ctrl+Shift+2")) << "Escape keeps the old shortcut";

    clickCap(area);
    press(Qt::Key_Backspace, 51);
    EXPECT_EQ(area.field()->capText(), QStringLiteral("None"));
    EXPECT_FALSE(area.resetButton()->isHidden());
    EXPECT_EQ(desktop.defaults().data(QStringLiteral("shortcut.screenshot")), QByteArray("null"));

    ShortcutRow& clipboard = row(AppAction::clipboard);
    clickCap(clipboard);
    press(Qt::Key_F6, 97);
    EXPECT_EQ(clipboard.field()->capText(), QStringLiteral("F6"));
    EXPECT_FALSE(clipboard.resetButton()->isHidden()) << "an action without a default offers to clear it";
    QTest::mouseClick(clipboard.resetButton(), Qt::LeftButton);
    EXPECT_EQ(clipboard.field()->capText(), QStringLiteral("None"));
    EXPECT_TRUE(clipboard.resetButton()->isHidden());
}

TEST_F(ShortcutsPageTest, aSecondCapTakesTheRecordingOverAndAClickElsewhereCancelsAndStillLands)
{
    open();
    ShortcutRow& first = row(AppAction::screenshot);
    ShortcutRow& second = row(AppAction::window);
    clickCap(first);
    press(Qt::Key_A, 0, Qt::AltModifier);
    ASSERT_FALSE(first.messageText().isEmpty());

    leave(first);
    clickCap(second);
    EXPECT_FALSE(first.field()->isRecording());
    EXPECT_TRUE(first.messageText().isEmpty()) << "the first field was cancelled";
    EXPECT_TRUE(second.field()->isRecording());

    clickCap(second);
    EXPECT_FALSE(second.field()->isRecording()) << "a click on the recording cap cancels it";

    clickCap(second);
    leave(second);
    StyledButton* copy = tab->linksGroup()->copyButtons().first();
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_FALSE(second.field()->isRecording());
    EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("quorvel://area")) << "the click went on to the button";
    EXPECT_EQ(registered(), 3) << "the defaults are registered again";
}

TEST_F(ShortcutsPageTest, aShortcutTheDesktopRefusedShowsInItsRowUntilAnotherIsRecorded)
{
    desktop.hotKeyRegistry().holdElsewhere(19, pageCtrlShift);
    open();
    ShortcutRow& area = row(AppAction::screenshot);
    EXPECT_EQ(area.field()->capText(), QStringLiteral("Ctrl+Shift+2")) << "the stored shortcut stays on the cap";
    EXPECT_EQ(area.messageText(), QStringLiteral("Another app has this shortcut. Choose a different one."));
    EXPECT_TRUE(row(AppAction::palette).messageText().isEmpty());

    clickCap(area);
    press(Qt::Key_F7, 98);
    EXPECT_TRUE(area.messageText().isEmpty());
    EXPECT_EQ(area.field()->capText(), QStringLiteral("F7"));
}

// The page goes while a cap records: the recording ends, the shortcuts are registered again,
// and the centre's news of that reaches no half-destroyed page. Once when the page is deleted
// by itself, once when the main window makes it again for a change of look.
TEST_F(ShortcutsPageTest, aPageThatGoesWhileACapRecordsEndsTheRecordingSafely)
{
    desktop.hotKeyRegistry().holdElsewhere(18, pageCtrlShift);
    open();
    clickCap(row(AppAction::screenshot));
    ASSERT_TRUE(recorder->activeID().has_value());
    tab.reset();
    EXPECT_FALSE(recorder->activeID().has_value());
    EXPECT_EQ(registered(), 2) << "the shortcuts the desktop allows are registered again";

    HubWindow hub;
    hub.setPageMaker([this](SettingsTab) -> QWidget* { return makeTab(); });
    hub.show(SettingsTab::shortcuts);
    QCoreApplication::processEvents();
    clickCap(row(AppAction::window, static_cast<ShortcutsTab*>(hub.currentPage())));
    ASSERT_TRUE(recorder->activeID().has_value());
    hub.setScheme(ColorScheme::dark);
    EXPECT_FALSE(recorder->activeID().has_value());
    auto* rebuilt = static_cast<ShortcutsTab*>(hub.currentPage());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(row(AppAction::palette, rebuilt).messageText(),
              QStringLiteral("Another app has this shortcut. Choose a different one."))
        << "the new page shows the refusal";
}

TEST_F(ShortcutsPageTest, theMouseButtonChooserStoresItsChoiceAtOnce)
{
    open();
    auto* chooser = static_cast<Dropdown<int>*>(tab->mouseButtonChooser());
    EXPECT_EQ(chooser->currentTitle(), QStringLiteral("Off"));
    chooser->openList();
    list.choose(2);
    EXPECT_EQ(desktop.defaults().integer(QStringLiteral("mouseButton")), 3);
    EXPECT_EQ(chooser->currentTitle(), QStringLiteral("Back side button"));
    chooser->openList();
    list.choose(0);
    EXPECT_EQ(desktop.defaults().integer(QStringLiteral("mouseButton")), 0);

    preferences.setMouseButton(4);
    EXPECT_EQ(chooser->currentTitle(), QStringLiteral("Forward side button")) << "it follows the setting";
}

TEST_F(ShortcutsPageTest, theLinksCardHidesItsRowsWhileOffAndCopiesOneLinkAtATime)
{
    open();
    LinksGroup& links = *tab->linksGroup();
    const auto rowsShown = [&] {
        bool shown = true;
        for (StyledButton* button : links.copyButtons())
            shown = shown && button->isVisible();
        return shown && links.guideButton()->isVisible();
    };
    const auto titles = [&] {
        QStringList shown;
        for (StyledButton* button : links.copyButtons())
            shown.append(button->text());
        return shown;
    };
    const QString copy = QStringLiteral("Copy");
    const QString copied = QStringLiteral("Copied");
    EXPECT_TRUE(rowsShown());

    links.copyButtons()[1]->click();
    EXPECT_EQ(desktop.pasteboard().types(), QStringList{Pasteboard::textType});
    EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("quorvel://window?to=Claude"));
    EXPECT_EQ(titles(), (QStringList{copy, copied, copy, copy}));
    links.copyButtons()[3]->click();
    EXPECT_EQ(titles(), (QStringList{copy, copy, copy, copied}));

    links.linksSwitch()->click();
    EXPECT_FALSE(preferences.allowLinks());
    EXPECT_FALSE(desktop.defaults().boolean(QStringLiteral("allowLinks")).value_or(true));
    EXPECT_FALSE(links.copyButtons().first()->isVisible());
    EXPECT_FALSE(links.guideButton()->isVisible());

    preferences.setAllowLinks(true);
    EXPECT_TRUE(links.linksSwitch()->isChecked());
    EXPECT_TRUE(rowsShown());

    links.guideButton()->click();
    EXPECT_EQ(guidesOpened, 1);
}

TEST(SampleLinks, everySampleIsALinkThisBuildStarts)
{
    for (const SampleLink& sample : sampleLinks()) {
        SCOPED_TRACE(sample.link.toStdString());
        const std::optional<LinkRequest> request = parseLink(sample.link);
        ASSERT_TRUE(request);
        EXPECT_EQ(linkFor(*request), sample.link) << "written back the same way";
    }
}

// Pictures of the page in the main window for a person to look at; never compared. The
// Send list's shortcut is held by another application and the area's row is recording after
// a refusal, with Ctrl held.
TEST_F(ShortcutsPageTest, screenshotsInBothLooks)
{
    desktop.hotKeyRegistry().holdElsewhere(18, pageCtrlShift);
    start();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString look = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        HubWindow hub;
        hub.setScheme(scheme);
        hub.setPageMaker([this](SettingsTab) -> QWidget* { return makeTab(); });
        hub.show(SettingsTab::shortcuts);
        auto* page = static_cast<ShortcutsTab*>(hub.currentPage());
        ASSERT_NE(page, nullptr);
        // The window takes the focus first: a later change of focus would end the recording.
        QCoreApplication::processEvents();
        const auto shoot = [&](const QString& name) {
            // Once for what the keys changed, once for the layout that follows.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_TRUE(
                hub.hubWindow()->grab().save(folder.filePath(QStringLiteral("shortcuts-%1-%2.png").arg(name, look))));
        };
        ShortcutRow& area = row(AppAction::screenshot, page);
        clickCap(area);
        press(Qt::Key_A, 0, Qt::AltModifier, page);
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &ctrl);
        EXPECT_TRUE(area.field()->isRecording());
        shoot(QStringLiteral("top"));

        press(Qt::Key_Escape, 53, Qt::NoModifier, page);
        page->page()->scrollArea()->widget()->adjustSize();
        QScrollBar& scroll = *page->page()->scrollArea()->verticalScrollBar();
        scroll.setValue(scroll.maximum() / 2);
        shoot(QStringLiteral("direct"));
        scroll.setValue(scroll.maximum());
        page->linksGroup()->copyButtons()[1]->click();
        shoot(QStringLiteral("links"));
    }
}

} // namespace
} // namespace quorvel::test
