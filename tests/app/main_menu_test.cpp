#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

using quorvel::MainMenu;

QAction* row(QMenuBar& bar, const QString& menu, const QString& title)
{
    for (auto* top : bar.actions())
        if (top->text() == menu && top->menu())
            for (auto* action : top->menu()->actions())
                if (action->text() == title)
                    return action;
    return nullptr;
}

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        bar = menu.install(window);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }

    bool feedbackOpened = false;
    MainMenu menu{{{}, {}, {}, [this] { feedbackOpened = true; }}};
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QMenuBar* bar = nullptr;
};

TEST_F(MainMenuTest, editCommandsActOnTheFocusedField)
{
    QTest::keyClicks(field, QStringLiteral("hello"));
    ASSERT_EQ(QApplication::focusWidget(), field);
    row(*bar, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(field->text(), QString());
    row(*bar, QStringLiteral("Edit"), QStringLiteral("Redo"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
    row(*bar, QStringLiteral("Edit"), QStringLiteral("Select All"))->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
}

TEST_F(MainMenuTest, rowsCarryLinuxKeysAndUnconnectedCommandsAreDisabled)
{
    struct Case {
        QString menu;
        QString title;
        QString keys;
        bool enabled;
    };
    const Case cases[] = {
        {QStringLiteral("Edit"), QStringLiteral("Redo"), QStringLiteral("Ctrl+Shift+Z"), true},
        {QStringLiteral("Quorvel"), QStringLiteral("Settings…"), QStringLiteral("Ctrl+,"), false},
        {QStringLiteral("Quorvel"), QStringLiteral("Quit Quorvel"), QStringLiteral("Ctrl+Q"), true},
        {QStringLiteral("Window"), QStringLiteral("Close"), QStringLiteral("Ctrl+W"), true},
        {QStringLiteral("Help"), QStringLiteral("Send Feedback…"), QString(), true},
        {QStringLiteral("Help"), QStringLiteral("Report a Problem…"), QString(), false},
    };
    for (const auto& entry : cases) {
        auto* action = row(*bar, entry.menu, entry.title);
        ASSERT_NE(action, nullptr) << entry.title.toStdString();
        EXPECT_EQ(action->shortcut().toString(), entry.keys) << entry.title.toStdString();
        EXPECT_EQ(action->isEnabled(), entry.enabled) << entry.title.toStdString();
    }
    row(*bar, QStringLiteral("Help"), QStringLiteral("Send Feedback…"))->trigger();
    EXPECT_TRUE(feedbackOpened);
}

TEST_F(MainMenuTest, offersNoHidingOfTheWholeApplication)
{
    // A Linux desktop hides no applications: such a row would only close every window.
    EXPECT_EQ(row(*bar, QStringLiteral("Quorvel"), QStringLiteral("Hide Quorvel")), nullptr);
}

TEST_F(MainMenuTest, closeClosesItsWindow)
{
    row(*bar, QStringLiteral("Window"), QStringLiteral("Close"))->trigger();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
