#include "panels/dropdown/dropdown_list.h"
#include "panels/dropdown/dropdown_geometry.h"
#include "panels/dropdown/dropdown_keys.h"
#include "panels/dropdown/dropdown_list_view.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/window_marks.h"
#include "support/sim_desktop_test.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace quorvel::test {
namespace {

TEST(DropdownKeys, everyListedKeyHasItsEffect)
{
    const std::pair<quint32, DropdownKeyEffect> table[] = {
        {36, DropdownKeyEffect::chooseHighlight},
        {76, DropdownKeyEffect::chooseHighlight},
        {48, DropdownKeyEffect::close},
        {53, DropdownKeyEffect::close},
        {49, DropdownKeyEffect::chooseWhenPossible},
        {115, DropdownKeyEffect::firstRow},
        {116, DropdownKeyEffect::firstRow},
        {119, DropdownKeyEffect::lastRow},
        {121, DropdownKeyEffect::lastRow},
        {125, DropdownKeyEffect::nextRow},
        {126, DropdownKeyEffect::previousRow},
        {123, DropdownKeyEffect::typeAhead},
        {0, DropdownKeyEffect::typeAhead},
        {122, DropdownKeyEffect::typeAhead},
    };
    for (const auto& [code, effect] : table)
        EXPECT_EQ(dropdownKeyEffect(code), effect) << code;
    EXPECT_EQ(dropdownKeyEffect(std::nullopt), DropdownKeyEffect::typeAhead);
}

QList<DropdownRow> colourRows()
{
    return {{QStringLiteral("Blue")},
            {QStringLiteral("Black"), {}, {}, false, false},
            {QStringLiteral("Brown")},
            {QStringLiteral("Lime"), {}, {}, true}};
}

class DropdownListTest : public SimDesktopTest {
protected:
    DropdownListTest()
    {
        owner.resize(400, 300);
        ownerButton->setGeometry(20, 200, 120, 30);
        owner.show();
        QApplication::setActiveWindow(&owner);
        // Let the window system settle who is active before a list opens.
        QCoreApplication::processEvents();
    }

    ~DropdownListTest() override
    {
        list.close();
        // Closed lists go at the next turn of the event loop; leave none behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void open(QList<DropdownRow> rows = colourRows(), std::optional<int> selected = 0)
    {
        list.open(std::move(rows), selected, anchor, &owner, [this](int index) { chosen.push_back(index); });
    }

    std::optional<int> highlight() const { return list.openModel()->highlight(); }
    QWindow* listWindow() const { return list.openPanel()->windowHandle(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(listWindow(), key, modifiers); }

    DropdownList list{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                      [] { return ColorScheme::light; }};
    QWidget owner;
    QPushButton* ownerButton = new QPushButton(QStringLiteral("Other"), &owner);
    QRectF anchor{200, 500, 160, 24};
    std::vector<int> chosen;
};

TEST_F(DropdownListTest, opensBesideItsControlInItsOwnPanel)
{
    open();
    FloatingPanel* panel = list.openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const qreal width = std::max(DropdownListView::naturalWidth(colourRows()), anchor.width());
    EXPECT_EQ(panel->frame(), QRectF(200, 500 - 4 - (12 + 4 * 28 + 9), width, 12 + 4 * 28 + 9));
    EXPECT_EQ(windowLevel(panel), WindowLevel::dropdownList);
    EXPECT_EQ(windowIdentifier(panel), notCapturedIdentifier());
    EXPECT_EQ(highlight(), 0);
    EXPECT_EQ(panel->findChild<QScrollArea*>(), nullptr) << "a list that fits does not scroll";
}

TEST_F(DropdownListTest, keysMoveChooseAndClose)
{
    open();
    press(Qt::Key_Down);
    EXPECT_EQ(highlight(), 2) << "the disabled row is skipped";
    press(Qt::Key_End);
    EXPECT_EQ(highlight(), 3);
    press(Qt::Key_PageUp);
    EXPECT_EQ(highlight(), 0);
    press(Qt::Key_PageDown);
    press(Qt::Key_Up);
    EXPECT_EQ(highlight(), 2);
    press(Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(list.isOpen());

    for (const Qt::Key closing : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab}) {
        open();
        press(closing);
        EXPECT_FALSE(list.isOpen()) << closing;
    }
    open();
    QTest::keyClick(listWindow(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST_F(DropdownListTest, aListOfDisabledRowsChoosesNothing)
{
    open({{QStringLiteral("One"), {}, {}, false, false}, {QStringLiteral("Two"), {}, {}, false, false}}, 1);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_Return, Qt::Key_Space})
        press(key);
    EXPECT_EQ(highlight(), std::nullopt);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(list.isOpen());
    list.choose(0);
    EXPECT_TRUE(list.isOpen()) << "a disabled row cannot be chosen";
    press(Qt::Key_Escape);
    EXPECT_FALSE(list.isOpen());
}

TEST_F(DropdownListTest, typedLettersAreTakenWhetherOrNotTheyMatch)
{
    open();
    const auto typed = [this](Qt::Key key, const char* text) {
        return list.handleKey(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text)));
    };
    EXPECT_TRUE(typed(Qt::Key_L, "l"));
    EXPECT_EQ(highlight(), 3);
    EXPECT_TRUE(typed(Qt::Key_B, "b"));
    EXPECT_EQ(highlight(), 3) << "\"lb\" matches nothing and changes nothing";
    advance(901ms);
    EXPECT_TRUE(typed(Qt::Key_B, "b"));
    EXPECT_EQ(highlight(), 0) << "after a pause the search starts again";
    EXPECT_TRUE(typed(Qt::Key_B, "b"));
    EXPECT_EQ(highlight(), 2);

    EXPECT_FALSE(list.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier)));
    EXPECT_FALSE(list.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"))));
    EXPECT_TRUE(list.isOpen());
}

TEST_F(DropdownListTest, shortcutsCloseTheListAndStillWork)
{
    QAction quit;
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit.setShortcutContext(Qt::ApplicationShortcut);
    owner.addAction(&quit);
    QSignalSpy triggered(&quit, &QAction::triggered);

    open();
    press(Qt::Key_Control);
    EXPECT_TRUE(list.isOpen()) << "a modifier pressed alone is no shortcut yet";
    press(Qt::Key_Q, Qt::ControlModifier);

    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(triggered.count(), 1);

    open();
    EXPECT_FALSE(list.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::MetaModifier)));
    EXPECT_FALSE(list.isOpen()) << "Control with any key closes too";
}

TEST_F(DropdownListTest, choosingClosesTheListBeforeTheChoiceRuns)
{
    bool openWhileChoosing = true;
    list.open(colourRows(), 0, anchor, &owner, [&](int) {
        openWhileChoosing = list.isOpen();
        list.open({{QStringLiteral("Next")}}, std::nullopt, anchor, &owner, [](int) {});
    });
    QPointer<FloatingPanel> first = list.openPanel();
    list.choose(2);
    EXPECT_FALSE(openWhileChoosing);
    ASSERT_TRUE(list.isOpen()) << "the choice may open another list";
    EXPECT_EQ(list.openModel()->rows().first().title, QStringLiteral("Next"));
    EXPECT_FALSE(first && first->isVisible());
}

TEST_F(DropdownListTest, onlyOneListIsOpenAtATime)
{
    open();
    QPointer<FloatingPanel> first = list.openPanel();
    QPointer<DropdownModel> firstModel = list.openModel();
    open({{QStringLiteral("Other")}}, std::nullopt);
    EXPECT_FALSE(first && first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstModel.isNull());

    open({}, std::nullopt);
    EXPECT_FALSE(list.isOpen()) << "a list without rows closes the open one and shows nothing";
    EXPECT_EQ(desktop.otherApplicationsInput().installedMonitorCount(), 0u);
}

TEST_F(DropdownListTest, aClickOnARowChoosesItButNotOnTheDividerAboveIt)
{
    open();
    DropdownRowButton* lime = list.openPanel()->findChildren<DropdownRowButton*>().at(3);
    const auto at = [&](int y) { return lime->mapTo(list.openPanel(), QPoint(lime->width() / 2, y)); };
    QTest::mouseClick(listWindow(), Qt::LeftButton, {}, at(4));
    EXPECT_TRUE(chosen.empty()) << "the divider takes no click";
    EXPECT_TRUE(list.isOpen());
    QTest::mouseClick(listWindow(), Qt::LeftButton, {}, at(9 + 14));
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_FALSE(list.isOpen());
}

TEST_F(DropdownListTest, thePointerHighlightsTheEnabledRowItRestsOn)
{
    open();
    const QList<DropdownRowButton*> rows = list.openPanel()->findChildren<DropdownRowButton*>();
    for (const int index : {2, 1}) {
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QCoreApplication::sendEvent(rows.at(index), &enter);
    }
    EXPECT_EQ(highlight(), 2) << "the disabled row under the pointer is passed over";
}

TEST_F(DropdownListTest, aClickInAnotherOfOurWindowsClosesTheListAndGoesNoFurther)
{
    QSignalSpy clicks(ownerButton, &QPushButton::clicked);
    open();
    QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, ownerButton->geometry().center());
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(clicks.count(), 0) << "the click that closes the list is used up";
    QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, ownerButton->geometry().center());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DropdownListTest, clicksElsewhereScrollsDeactivationAndTheOwnerEndTheList)
{
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"click in another application",
         [&] {
             desktop.otherApplicationsInput().clickElsewhere({900, 300});
         }},
        {"right click in another application",
         [&] {
             desktop.otherApplicationsInput().clickElsewhere({900, 300}, InputMonitor::MouseButton::right);
         }},
        {"scroll in another of our windows",
         [&] {
             QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton, {},
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(owner.windowHandle(), &wheel);
         }},
        {"application resigning active", [] { Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive); }},
        {"owner moving", [&] { owner.move(owner.pos() + QPoint(30, 0)); }},
        {"owner resizing", [&] { owner.resize(owner.size() + QSize(0, 40)); }},
        {"owner closing", [&] { owner.close(); }},
    };
    for (const auto& [name, ending] : endings) {
        SCOPED_TRACE(name);
        owner.show();
        open();
        ending();
        EXPECT_FALSE(list.isOpen());
        EXPECT_EQ(desktop.otherApplicationsInput().installedMonitorCount(), 0u);
    }
}

TEST_F(DropdownListTest, scrollingInsideTheListKeepsItOpen)
{
    open();
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(listWindow(), &wheel);
    EXPECT_TRUE(list.isOpen());
}

TEST_F(DropdownListTest, eventsAfterTheListHasGonePassUnchanged)
{
    open();
    list.close();
    list.close();
    QSignalSpy clicks(ownerButton, &QPushButton::clicked);
    QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, ownerButton->geometry().center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(list.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier)));
}

TEST_F(DropdownListTest, aListTallerThanTheScreenScrollsWithItsHighlightInTheMiddle)
{
    QList<DropdownRow> many;
    for (int index = 0; index < 60; ++index)
        many.append({QStringLiteral("Language %1").arg(index)});
    open(many, 40);

    const ScreenInfo screen = desktop.screens().mainScreen();
    const QRectF expected =
        dropdownListFrame(anchor, DropdownListView::naturalWidth(many), dropdownListHeight(many), screen.visibleFrame);
    EXPECT_EQ(list.openPanel()->frame(), expected);
    EXPECT_LT(expected.height(), dropdownListHeight(many));

    auto* scroller = list.openPanel()->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    const auto* row = list.openPanel()->findChildren<DropdownRowButton*>().at(40);
    const int rowMiddle = row->geometry().center().y() - scroller->verticalScrollBar()->value();
    EXPECT_NEAR(rowMiddle, scroller->viewport()->height() / 2, 28);

    press(Qt::Key_End);
    const QRect visible(QPoint(0, scroller->verticalScrollBar()->value()), scroller->viewport()->size());
    EXPECT_TRUE(visible.contains(list.openPanel()->findChildren<DropdownRowButton*>().last()->geometry()))
        << "a new highlight is scrolled into view";
}

} // namespace
} // namespace quorvel::test
