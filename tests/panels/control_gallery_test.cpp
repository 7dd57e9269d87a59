// Lays out each family of controls in light and dark as the application shows them and
// checks what a person would see at a glance: every control whole, at its size, none on
// top of another, no text cut off. A picture of each is saved for a person to look at too.

#include "model/shortcut.h"
#include "panels/bundled_fonts.h"
#include "panels/controls/close_button.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown.h"
#include "panels/dropdown/dropdown_geometry.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/dropdown/dropdown_list_view.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "support/sim_desktop_test.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel::test {
namespace {

// The hub's backdrop behind the controls, as they are seen in the application.
class Board final : public QWidget {
public:
    explicit Board(ColorScheme scheme)
    {
        setAppearance(this, scheme);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(18);
    }
    void addRow(std::initializer_list<QWidget*> widgets)
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        for (QWidget* widget : widgets) {
            row->addWidget(widget, 0, Qt::AlignVCenter);
            placed.append(widget);
        }
        row->addStretch();
        static_cast<QVBoxLayout*>(layout())->addLayout(row);
    }
    // The controls as they were added, row by row.
    const QList<QWidget*>& controls() const { return placed; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Paint::backdrop.in(this)); }

private:
    QList<QWidget*> placed;
};

QString described(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text += QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    else if (!widget->accessibleName().isEmpty())
        text += QStringLiteral(" \"") + widget->accessibleName() + QLatin1Char('"');
    return text;
}

std::string rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

bool insideScrollingContent(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(up))
            return true;
    return false;
}

// What a person would notice first: a control squeezed below the size it asks for, one
// reaching past the edge of what holds it, controls on top of each other, a text cut off.
void expectLaidOutWhole(const Board& board)
{
    for (const QWidget* widget : board.findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(&board))
            continue;
        SCOPED_TRACE(described(widget).toStdString());
        const QSizePolicy policy = widget->sizePolicy();
        if (policy.horizontalPolicy() == QSizePolicy::Fixed && policy.verticalPolicy() == QSizePolicy::Fixed &&
            widget->sizeHint().isValid()) {
            EXPECT_EQ(widget->size(), widget->sizeHint()) << "a control of fixed size at another size";
        }
        const QSize least = widget->minimumSizeHint();
        if (least.isValid()) {
            EXPECT_GE(widget->width(), least.width()) << "squeezed";
            EXPECT_GE(widget->height(), least.height()) << "squeezed";
        }
        // A scroll area's content may run past its viewport: it scrolls.
        if (!insideScrollingContent(widget)) {
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
                << "reaches past its holder: " << rectText(widget->geometry()) << " in "
                << rectText(widget->parentWidget()->rect());
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap()) {
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                << "text cut off";
        }
    }
    const QList<QWidget*>& controls = board.controls();
    for (qsizetype first = 0; first < controls.size(); ++first)
        for (qsizetype second = first + 1; second < controls.size(); ++second)
            EXPECT_FALSE(controls[first]->geometry().intersects(controls[second]->geometry()))
                << described(controls[first]).toStdString() << " overlaps "
                << described(controls[second]).toStdString();
}

class ControlGalleryTest : public SimDesktopTest {
protected:
    ControlGalleryTest() { registerBundledFonts(); }

    // Lays the board out, checks it and keeps a picture of it.
    static void check(Board& board, const QString& family, ColorScheme scheme)
    {
        board.adjustSize();
        board.show();
        QApplication::processEvents();
        expectLaidOutWhole(board);
        const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        // What the window system shows, label widgets with their fading included.
        board.repaint();
        const QImage picture = board.screen()->grabWindow(board.winId()).toImage();
        const QString name =
            family + (scheme == ColorScheme::light ? QStringLiteral("_light.png") : QStringLiteral("_dark.png"));
        EXPECT_TRUE(picture.save(folder.filePath(name))) << name.toStdString();
    }

    static constexpr ColorScheme schemes[] = {ColorScheme::light, ColorScheme::dark};
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    DropdownList list{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                      [] { return ColorScheme::light; }};
};

TEST_F(ControlGalleryTest, buttons)
{
    for (const ColorScheme scheme : schemes) {
        Board board(scheme);
        auto* disabledAction = new StyledButton(ActionButton{}, QStringLiteral("Disabled"));
        disabledAction->setEnabled(false);
        auto* disabledQuiet = new StyledButton(QuietButton{}, QStringLiteral("Disabled"));
        disabledQuiet->setEnabled(false);
        auto* send = new StyledButton(ActionButton{}, QStringLiteral("Send"));
        auto* large = new StyledButton(ActionButton{.large = true}, QStringLiteral("Send now"));
        auto* wide = new StyledButton(ActionButton{.minWidth = 140}, QStringLiteral("Wide"));
        board.addRow({send, large, disabledAction, wide});
        auto* focused = new StyledButton(QuietButton{}, QStringLiteral("Focused"));
        board.addRow({new StyledButton(QuietButton{}, QStringLiteral("Cancel")),
                      new StyledButton(QuietButton{.large = true}, QStringLiteral("Not now")), disabledQuiet, focused});
        auto* washed = new QLabel(QStringLiteral("A row in a wash button"));
        board.addRow({new StyledButton(TextOnlyButton{}, QStringLiteral("Skip for now")),
                      new StyledButton(FlatButton{Paint::raised, Paint::highlight}, QStringLiteral("  Clipboard  ")),
                      new StyledButton(WashButton{6}, washed),
                      new CloseButton(
                          QStringLiteral("Close the preview"), [] {}, tips)});
        board.adjustSize();
        board.show();
        focused->setFocus(Qt::TabFocusReason);
        check(board, QStringLiteral("buttons"), scheme);
        EXPECT_GE(wide->width(), 140);
        EXPECT_GT(large->height(), send->height()) << "a large button stands taller";
    }
}

TEST_F(ControlGalleryTest, dropdowns)
{
    enum class Language { english, polish, german };
    for (const ColorScheme scheme : schemes) {
        Board board(scheme);
        const QList<DropdownItem<Language>> languages{
            {Language::english, {QStringLiteral("English"), {}, QStringLiteral("checkmark")}},
            {Language::polish, {QStringLiteral("Polski")}},
            {Language::german, {QStringLiteral("Deutsch (not installed)"), {}, {}, true, false}}};
        auto* languagePicker = new Dropdown<Language>(list, desktop.screens(), languages, Language::polish,
                                                      {QStringLiteral("Language"), QStringLiteral("Pick one")});
        auto* cut = new Dropdown<Language>(list, desktop.screens(), languages, Language::german,
                                           {QStringLiteral("Language"), QStringLiteral("Pick one"), 120});
        auto* none = new Dropdown<Language>(list, desktop.screens(), {}, Language::english,
                                            {QStringLiteral("Language"), QStringLiteral("Nothing to pick")});
        auto* menu = new DropdownMenuButton(list, desktop.screens(), QStringLiteral("Add a workflow"),
                                            {{QStringLiteral("From scratch"), [] {}}});
        board.addRow({languagePicker, cut, none, menu});

        DropdownModel model({{QStringLiteral("Usual agent"), {}, QStringLiteral("checkmark")},
                             {QStringLiteral("Clipboard"), {}, QStringLiteral("xmark")},
                             {QStringLiteral("Folder (none chosen)"), {}, {}, false, false},
                             {QStringLiteral("Choose each time"), {}, {}, true},
                             {QStringLiteral("A title far too long to fit in the list's width"), {}, {}}},
                            1);
        model.move(+1);
        const qreal height = dropdownListHeight(model.rows());
        auto* open = new DropdownListView(model, {260, height}, false, [](int) {});
        auto* shortList = new DropdownListView(model, {220, 140}, true, [](int) {});
        board.addRow({open, shortList});
        check(board, QStringLiteral("dropdowns"), scheme);
    }
}

TEST_F(ControlGalleryTest, switchesKeysAndHints)
{
    for (const ColorScheme scheme : schemes) {
        Board board(scheme);
        auto* off = new SwitchRow(QStringLiteral("Press Return after pasting"));
        auto* on = new SwitchRow(QStringLiteral("Hide private details"));
        on->setChecked(true);
        off->setMinimumWidth(320);
        on->setMinimumWidth(320);
        board.addRow({off});
        board.addRow({on});
        const KeyboardLayout& layout = desktop.keyboardLayout();
        const Shortcut screenshot{19, modifierMask::command | modifierMask::shift};
        board.addRow({new Keycap({QStringLiteral("A")}), new KeyChord({screenshot.keyNames(layout), true, 12}),
                      new Keycap({Shortcut::keyName(53, layout), false, 9}),
                      new Keycap({Shortcut::keyName(49, layout), false, 12, 30}),
                      new Keycap({QStringLiteral("1"), true, 20})});
        board.addRow(
            {new KeyHints({{{Shortcut::keyName(36, layout)}, QStringLiteral("Send")},
                           {{Shortcut::keyName(48, layout)}, QStringLiteral("Next place")},
                           {Shortcut{36, modifierMask::command}.keyNames(layout), QStringLiteral("Paste and send")},
                           {{Shortcut::keyName(53, layout)}, QStringLiteral("Cancel")}}),
             new CancelKey(QStringLiteral("Cancel"), [] {})});
        check(board, QStringLiteral("switches_keys_hints"), scheme);
        for (const SwitchRow* row : {off, on}) {
            EXPECT_EQ(row->switchRect().size(), QSizeF(36, 21));
            EXPECT_EQ(row->switchRect().right(), row->width()) << "the switch stands at the trailing edge";
        }
    }
}

TEST_F(ControlGalleryTest, settingsCardsAndPage)
{
    for (const ColorScheme scheme : schemes) {
        Board board(scheme);
        auto* page = new SettingsPage(QStringLiteral("General"), 480);
        auto* sending = new SettingsGroup(
            QStringLiteral("Sending"), QStringLiteral("Quorvel presses Return only in agents that you trust with it."));
        sending->addRow(new SwitchRow(QStringLiteral("Press Return after pasting")));
        sending->addRow(new SwitchRow(QStringLiteral("Hide private details")));
        sending->addRow(new QLabel(QStringLiteral("Pictures are sent at full size.")));
        page->addContent(sending);
        auto* plain = new SettingsGroup;
        plain->addRow(new QLabel(QStringLiteral("A card without title or note")));
        page->addContent(plain);
        page->setFixedSize(600, 440);
        board.addRow({page});
        check(board, QStringLiteral("settings"), scheme);
        EXPECT_EQ(page->column()->width(), 480) << "the column keeps its greatest width where there is room";
    }
}

} // namespace
} // namespace quorvel::test
