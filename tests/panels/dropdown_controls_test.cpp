#include "panels/dropdown/dropdown.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/measured_text.h"
#include "support/sim_desktop_test.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace quorvel::test {
namespace {

QImage anIcon()
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    return icon;
}

TEST(DropdownLabelWidth, fitsTheWidestTitleWithRoomForIconAndChevron)
{
    const QString longTitle = QStringLiteral("Paste and press Return");
    const qreal widest = measuredTextWidth(longTitle, 13, QFont::DemiBold);
    const QList<DropdownRow> plain{{QStringLiteral("Paste")}, {longTitle}};
    const QList<DropdownRow> withSymbol{{QStringLiteral("Paste"), {}, QStringLiteral("doc")}, {longTitle}};
    const QList<DropdownRow> withIcon{{QStringLiteral("Paste"), anIcon()}, {longTitle}};
    const QString shortPlaceholder = QStringLiteral("Pick");

    EXPECT_EQ(dropdownLabelWidth(plain, shortPlaceholder, 500, std::nullopt), widest + 34);
    EXPECT_EQ(dropdownLabelWidth(withSymbol, shortPlaceholder, 500, std::nullopt), widest + 23 + 34);
    EXPECT_EQ(dropdownLabelWidth(withIcon, shortPlaceholder, 500, std::nullopt), widest + 23 + 34);
    EXPECT_EQ(dropdownLabelWidth(plain, shortPlaceholder, 60, std::nullopt), 60) << "capped at maxWidth";
    EXPECT_EQ(dropdownLabelWidth(plain, shortPlaceholder, 60, 300), 300) << "a fixed width ignores maxWidth";
    const QString longPlaceholder = QStringLiteral("Choose where the capture goes first");
    EXPECT_EQ(dropdownLabelWidth(plain, longPlaceholder, 500, std::nullopt),
              measuredTextWidth(longPlaceholder, 13, QFont::DemiBold) + 34);
    EXPECT_EQ(dropdownLabelWidth({}, QString(), 500, std::nullopt), 34);
    EXPECT_EQ(widest, std::ceil(widest)) << "measured widths are rounded up";
}

enum class Place { usual, clipboard, folder, choose };

class DropdownControlsTest : public SimDesktopTest {
protected:
    DropdownControlsTest()
    {
        window.resize(500, 300);
        window.show();
        // Let the window system settle who is active before a list opens.
        QCoreApplication::processEvents();
    }

    ~DropdownControlsTest() override
    {
        list.close();
        // Closed lists go at the next turn of the event loop; leave none behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Dropdown<Place>* makeDropdown(Place selection, QList<DropdownItem<Place>> items = places())
    {
        auto* dropdown =
            new Dropdown<Place>(list, desktop.screens(), std::move(items), selection,
                                {QStringLiteral("Where it goes"), QStringLiteral("Pick a place")}, &window);
        dropdown->move(20, 40);
        dropdown->resize(dropdown->sizeHint());
        dropdown->show();
        return dropdown;
    }

    static QList<DropdownItem<Place>> places()
    {
        return {{Place::usual, {QStringLiteral("Usual agent")}},
                {Place::clipboard, {QStringLiteral("Clipboard"), {}, {}, false, false}},
                {Place::folder, {QStringLiteral("Folder"), {}, QStringLiteral("folder"), true}},
                {Place::usual, {QStringLiteral("Usual again")}}};
    }

    static void click(QWidget* control)
    {
        QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(control->window(), control->rect().center()));
    }

    DropdownList list{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                      [] { return ColorScheme::light; }};
    QWidget window;
};

TEST_F(DropdownControlsTest, aSelectorShowsTheFirstMatchingItemAndOpensOnIt)
{
    Dropdown<Place>* dropdown = makeDropdown(Place::usual);
    EXPECT_EQ(dropdown->currentIndex(), 0) << "two items match: the first is current";
    EXPECT_EQ(dropdown->currentTitle(), QStringLiteral("Usual agent"));
    EXPECT_EQ(dropdown->sizeHint().width(), std::ceil(dropdown->labelWidth() + 28));

    click(dropdown);
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(list.openModel()->selected(), 0);
    EXPECT_EQ(list.openModel()->rows().size(), 4);
    EXPECT_EQ(list.openModel()->rows().at(2).symbol, QStringLiteral("folder"));
    const QRectF under = list.openPanel()->frame();
    EXPECT_LT(under.top(), desktop.screens().mainScreen().frame.height()) << "the list lies on the screen";

    click(dropdown);
    EXPECT_FALSE(list.isOpen()) << "a click on the control closes its list without opening it again";
}

TEST_F(DropdownControlsTest, aSelectionOfNoItemShowsThePlaceholder)
{
    Dropdown<Place>* dropdown = makeDropdown(Place::choose);
    EXPECT_EQ(dropdown->currentIndex(), std::nullopt);
    EXPECT_EQ(dropdown->currentTitle(), QStringLiteral("Pick a place"));
    dropdown->openList();
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(list.openModel()->selected(), std::nullopt);
    EXPECT_EQ(list.openModel()->highlight(), 0);
}

TEST_F(DropdownControlsTest, choosingSetsTheSelectionEvenToTheSameValue)
{
    Dropdown<Place>* dropdown = makeDropdown(Place::folder);
    std::vector<Place> chosen;
    dropdown->setOnChoose([&](Place place) { chosen.push_back(place); });

    dropdown->openList();
    list.choose(0);
    EXPECT_EQ(dropdown->selection(), Place::usual);
    dropdown->openList();
    list.choose(1);
    EXPECT_EQ(dropdown->selection(), Place::usual) << "a disabled item cannot be chosen";
    EXPECT_TRUE(list.isOpen());
    list.choose(3);
    EXPECT_EQ(chosen, (std::vector<Place>{Place::usual, Place::usual}));
    EXPECT_EQ(dropdown->currentIndex(), 0);
}

TEST_F(DropdownControlsTest, disabledOrHiddenControlsOpenNothing)
{
    Dropdown<Place>* dropdown = makeDropdown(Place::usual);
    auto* menu = new DropdownMenuButton(list, desktop.screens(), QStringLiteral("Add"),
                                        {{QStringLiteral("One"), [] {}}}, &window);
    menu->show();
    for (QWidget* control : std::initializer_list<QWidget*>{dropdown, menu}) {
        control->setEnabled(false);
        click(control);
        static_cast<DropdownControl*>(control)->openList();
        EXPECT_FALSE(list.isOpen());
        control->setEnabled(true);
    }
    dropdown->hide();
    dropdown->openList();
    EXPECT_FALSE(list.isOpen()) << "a control on no screen has nowhere to open";
}

TEST_F(DropdownControlsTest, aMenuButtonRunsTheChosenEntryAfterItsListHasClosed)
{
    std::vector<QString> ran;
    bool openWhileRunning = true;
    DropdownMenuButton menu(list, desktop.screens(), QStringLiteral("Add a workflow"),
                            {{QStringLiteral("From scratch"), [&] { ran.push_back(QStringLiteral("scratch")); }},
                             {QStringLiteral("Ready-made"),
                              [&] {
                                  openWhileRunning = list.isOpen();
                                  ran.push_back(QStringLiteral("ready"));
                              }}},
                            &window);
    menu.show();
    menu.openList();
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(list.openModel()->selected(), std::nullopt);
    EXPECT_EQ(list.openModel()->highlight(), 0);
    list.choose(1);
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("ready")});
    EXPECT_FALSE(openWhileRunning);
}

TEST_F(DropdownControlsTest, aMenuButtonWithoutEntriesClosesTheOpenList)
{
    Dropdown<Place>* dropdown = makeDropdown(Place::usual);
    DropdownMenuButton empty(list, desktop.screens(), QStringLiteral("Nothing"), {}, &window);
    empty.show();
    dropdown->openList();
    ASSERT_TRUE(list.isOpen());
    empty.openList();
    EXPECT_FALSE(list.isOpen());
}

TEST_F(DropdownControlsTest, assistiveTechnologiesReadLabelValueAndHint)
{
    Dropdown<Place>* dropdown = makeDropdown(Place::folder);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(dropdown);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Where it goes"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Folder"));
    EXPECT_EQ(element->text(QAccessible::Description), QStringLiteral("Opens a list"));
}

} // namespace
} // namespace quorvel::test
