#include "app/main_menu.h"

#include "model/localized_text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

namespace quorvel {

namespace {

QString text(const char* english)
{
    return localizedText(QString::fromUtf8(english));
}

void addRow(QMenu& menu, const char* title, const QKeySequence& keys, const std::function<void()>& run)
{
    auto* action = menu.addAction(text(title));
    action->setShortcut(keys);
    action->setEnabled(bool(run));
    if (run)
        QObject::connect(action, &QAction::triggered, &menu, run);
}

// Edit commands act on whatever text field has the focus; a field without the command
// ignores it, as a responder without the action would.
std::function<void()> toFocusedField(const char* slot)
{
    return [slot] {
        if (auto* focused = QApplication::focusWidget())
            QMetaObject::invokeMethod(focused, slot);
    };
}

} // namespace

MainMenu::MainMenu(Commands commands, QObject* parent)
    : QObject(parent)
    , commands(std::move(commands))
{
}

QMenuBar* MainMenu::install(QWidget& window) const
{
    auto* bar = new QMenuBar(&window);
    QPointer<QWidget> owner(&window);

    auto* application = bar->addMenu(text("Quorvel"));
    addRow(*application, "About Quorvel", {}, [owner] {
        QMessageBox::about(owner, text("About Quorvel"),
                           QStringLiteral("Quorvel %1").arg(QApplication::applicationVersion()));
    });
    addRow(*application, "Check for Updates…", {}, commands.checkForUpdates);
    application->addSeparator();
    addRow(*application, "Settings…", QKeySequence(QStringLiteral("Ctrl+,")), commands.openSettings);
    application->addSeparator();
    addRow(*application, "Quit Quorvel", QKeySequence(QStringLiteral("Ctrl+Q")), [] { QApplication::quit(); });

    auto* edit = bar->addMenu(text("Edit"));
    addRow(*edit, "Undo", QKeySequence(QStringLiteral("Ctrl+Z")), toFocusedField("undo"));
    addRow(*edit, "Redo", QKeySequence(QStringLiteral("Ctrl+Shift+Z")), toFocusedField("redo"));
    edit->addSeparator();
    addRow(*edit, "Cut", QKeySequence(QStringLiteral("Ctrl+X")), toFocusedField("cut"));
    addRow(*edit, "Copy", QKeySequence(QStringLiteral("Ctrl+C")), toFocusedField("copy"));
    addRow(*edit, "Paste", QKeySequence(QStringLiteral("Ctrl+V")), toFocusedField("paste"));
    addRow(*edit, "Select All", QKeySequence(QStringLiteral("Ctrl+A")), toFocusedField("selectAll"));

    auto* windowMenu = bar->addMenu(text("Window"));
    addRow(*windowMenu, "Minimize", QKeySequence(QStringLiteral("Ctrl+M")), [owner] {
        if (owner)
            owner->showMinimized();
    });
    addRow(*windowMenu, "Close", QKeySequence(QStringLiteral("Ctrl+W")), [owner] {
        if (owner)
            owner->close();
    });

    auto* help = bar->addMenu(text("Help"));
    addRow(*help, "Quorvel Help", {}, [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(helpAddress))); });
    addRow(*help, "Report a Problem…", {}, commands.reportProblem);
    addRow(*help, "Send Feedback…", {}, commands.sendFeedback);
    return bar;
}

} // namespace quorvel
