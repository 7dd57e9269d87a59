#include "hub/hub_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int sidebarWidth = 204;

} // namespace

HubWindow::HubWindow(WindowDecorator decorate, QObject* parent)
    : QObject(parent)
    , decorate(std::move(decorate))
{
}

HubWindow::~HubWindow()
{
    delete window;
}

void HubWindow::show(SettingsTab tab)
{
    if (!window)
        makeWindow();
    select(tab);
    window->show();
    window->raise();
    window->activateWindow();
}

void HubWindow::makeWindow()
{
    window = new QWidget;
    window->setWindowTitle(QStringLiteral("Quorvel"));
    window->setMinimumSize(minimumSize);
    window->resize(contentSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), contentSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }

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
    sidebar->setContentsMargins(10, 12, 10, 12);
    sidebar->setSpacing(2);
    auto* group = new QButtonGroup(sidebarWidget);
    for (const SettingsTab tab : topTabs())
        group->addButton(addRow(*sidebar, tab));
    sidebar->addStretch(1);
    for (const SettingsTab tab : bottomTabs())
        group->addButton(addRow(*sidebar, tab));
    columns->addWidget(sidebarWidget);

    pageArea = new QVBoxLayout;
    pageArea->setContentsMargins(0, 8, 8, 8);
    columns->addLayout(pageArea, 1);
}

QAbstractButton* HubWindow::addRow(QVBoxLayout& sidebar, SettingsTab tab)
{
    auto* row = new QToolButton;
    row->setText(title(tab));
    row->setCheckable(true);
    row->setAutoRaise(true);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(row, &QToolButton::clicked, this, [this, tab] { select(tab); });
    sidebar.addWidget(row);
    rows[tab] = row;
    return row;
}

void HubWindow::select(SettingsTab tab)
{
    selection = tab;
    if (!window)
        return;
    if (auto row = rows[tab])
        row->setChecked(true);
    // Each choice starts the page afresh.
    delete page;
    page = makePage ? makePage(tab) : nullptr;
    if (page)
        pageArea->addWidget(page);
}

} // namespace quorvel
