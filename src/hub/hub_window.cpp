#include "hub/hub_window.h"

#include "hub/hub_symbols.h"
#include "model/settings/look_choices.h"
#include "panels/paint.h"
#include "panels/rounded.h"
#include "panels/typeface.h"
#include "platform/qt/lost_window_watch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int sidebarWidth = 204;

// The window's backdrop, with the chosen page on a card beside the sidebar.
class HubBackdrop final : public QWidget {
public:
    QPointer<QWidget> card;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Paint::backdrop.in(this));
        if (!card)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect area(card->mapTo(this, QPoint()), card->size());
        fillRounded(painter, area, 8, Paint::surface.in(this));
        strokeInside(painter, area, 8, 1, Paint::line.in(this));
    }
};

// A page of the sidebar: its symbol and title on a rounded highlight while chosen, half
// of it while the pointer is over it. The whole row takes the click.
class SidebarRow final : public QToolButton {
public:
    SidebarRow(SettingsTab tab)
        : tab(tab)
    {
        setText(title(tab));
        setAccessibleName(title(tab));
        setCheckable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(systemFont(14, QFont::Medium));
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override { return {sidebarWidth - 20, QFontMetrics(font()).height() + 16}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Paint::highlight.in(this);
        if (!isChecked())
            fill.setAlphaF(underMouse() ? 0.5 : 0);
        if (fill.alpha() > 0)
            fillRounded(painter, rect(), 8, fill);
        const QColor ink = Paint::ink.in(this);
        drawHubSymbol(painter, symbol(tab), QRect(10, 0, 18, height()), 15, ink);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect().adjusted(10 + 18 + 10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (hasFocus() && keyboardFocus)
            strokeInside(painter, rect(), 8, 1.5, Paint::signal.in(this));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // The ring marks where the keyboard is, not the row the window opened on.
        keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QToolButton::focusInEvent(event);
    }
    void enterEvent(QEnterEvent* event) override
    {
        update();
        QToolButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QToolButton::leaveEvent(event);
    }

private:
    SettingsTab tab;
    bool keyboardFocus = false;
};

// The application's mark and name at the top of the sidebar.
class SidebarHeader final : public QWidget {
public:
    SidebarHeader()
    {
        if (const auto icon = image(AppIcon::classic))
            mark = icon->pixmap(QSize(30, 30), 2.0);
        setAccessibleName(QStringLiteral("Quorvel"));
        setFixedHeight(12 + 30 + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect logo(10, 12, 30, 30);
        if (!mark.isNull())
            painter.drawPixmap(logo, mark);
        painter.setFont(serifFont(20));
        painter.setPen(Paint::ink.in(this));
        painter.drawText(QRect(logo.right() + 9, logo.top(), width() - logo.right() - 9, logo.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvel"));
    }

private:
    QPixmap mark;
};

} // namespace

HubWindow::HubWindow(WindowDecorator decorate, QObject* parent)
    : QObject(parent)
    , decorate(std::move(decorate))
{
    connect(&selection, &SettingsSelection::tabChanged, this, &HubWindow::showPage);
}

HubWindow::~HubWindow()
{
    delete window;
}

void HubWindow::setScheme(ColorScheme newScheme)
{
    scheme = newScheme;
    if (!window)
        return;
    setAppearance(window, scheme);
    window->update();
    showPage(selection.tab());
}

void HubWindow::show(SettingsTab tab)
{
    const bool made = !window;
    if (made)
        makeWindow();
    selection.setTab(tab);
    updateTaskbarPresence(true);
    parked = false;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void HubWindow::makeWindow()
{
    auto* backdrop = new HubBackdrop;
    window = backdrop;
    window->setWindowTitle(QStringLiteral("Quorvel"));
    window->setMinimumSize(minimumSize);
    window->resize(contentSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), contentSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    setAppearance(window, scheme);
    window->installEventFilter(this);
    new LostWindowWatch(*window, [this] { forgetLostWindow(); });

    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    if (decorate)
        decorate(*window, *outer);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    outer->addLayout(columns, 1);

    auto* sidebarWidget = new QWidget;
    sidebarWidget->setFixedWidth(sidebarWidth);
    auto* sidebar = new QVBoxLayout(sidebarWidget);
    sidebar->setContentsMargins(10, 0, 10, 12);
    sidebar->setSpacing(2);
    sidebar->addWidget(new SidebarHeader);
    auto* group = new QButtonGroup(sidebarWidget);
    for (const SettingsTab tab : topTabs())
        group->addButton(addRow(*sidebar, tab));
    sidebar->addStretch(1);
    for (const SettingsTab tab : bottomTabs())
        group->addButton(addRow(*sidebar, tab));
    columns->addWidget(sidebarWidget);

    // The window manager draws the title bar above, so the card needs no strip for it.
    auto* card = new QWidget;
    backdrop->card = card;
    pageArea = new QVBoxLayout(card);
    pageArea->setContentsMargins(1, 1, 1, 1);
    auto* cardMargins = new QVBoxLayout;
    cardMargins->setContentsMargins(0, 8, 8, 8);
    cardMargins->addWidget(card);
    columns->addLayout(cardMargins, 1);
}

void HubWindow::forgetLostWindow()
{
    // Another program destroyed the native window: this widget can never show again, so
    // it goes as if closed, and the next show makes the window anew.
    QWidget* lost = window;
    window = nullptr;
    page = nullptr;
    pageArea = nullptr;
    rows.clear();
    parked = false;
    lost->removeEventFilter(this);
    lost->deleteLater();
    updateTaskbarPresence(false);
}

QAbstractButton* HubWindow::addRow(QVBoxLayout& sidebar, SettingsTab tab)
{
    auto* row = new SidebarRow(tab);
    connect(row, &QToolButton::clicked, this, [this, tab] { selection.setTab(tab); });
    sidebar.addWidget(row);
    rows[tab] = row;
    return row;
}

void HubWindow::showPage(SettingsTab tab)
{
    if (!window)
        return;
    if (auto row = rows[tab])
        row->setChecked(true);
    // Each choice starts the page afresh. The old page first leaves the screen while it is
    // still whole, so what it ends on hiding (a key cap's recording) reaches it in one piece.
    if (page)
        page->hide();
    delete page;
    page = makePage ? makePage(tab) : nullptr;
    if (page)
        pageArea->addWidget(page);
}

TaskbarInputs HubWindow::taskbarInputs(std::optional<bool> opening) const
{
    const auto read = [](const std::function<bool()>& source) { return source && source(); };
    return {opening, isVisible(), read(taskbar.setupVisible), read(taskbar.feedbackVisible),
            read(taskbar.keepInTaskbar)};
}

void HubWindow::updateTaskbarPresence(std::optional<bool> opening)
{
    // A window about to show, and the open main window, are listed by themselves; the
    // main window closing by the user's hand is dealt with as it closes.
    if (opening == true || isVisible())
        return;
    // With none of its windows on screen, the closed main window is the application's
    // entry in the task bar, or leaves it.
    const bool holdsEntry = taskbarPresence(taskbarInputs(opening)).mainWindowHoldsEntry;
    if (holdsEntry && !parked) {
        if (!window) {
            makeWindow();
            showPage(selection.tab());
        }
        parked = true;
        window->showMinimized();
    } else if (!holdsEntry && parked) {
        parked = false;
        window->hide();
    }
}

bool HubWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window)
        return false;
    if (event->type() == QEvent::Close) {
        if (!parked && taskbarPresence(taskbarInputs(false)).mainWindowHoldsEntry) {
            // Stays listed: the click on its entry brings it back.
            event->ignore();
            parked = true;
            window->showMinimized();
            return true;
        }
        parked = false;
    } else if (event->type() == QEvent::WindowStateChange && parked && !window->isMinimized()) {
        parked = false; // the user brought it back from the task bar
    }
    return false;
}

} // namespace quorvel
