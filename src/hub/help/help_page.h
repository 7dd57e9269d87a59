#pragma once

#include "hub/settings/updates_group.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace quorvel {

class LineText;
class Pasteboard;
class SettingsGroup;
class SettingsPage;

// Replaces whatever the clipboard holds by the one line "Quorvel <version>".
bool copyVersion(Pasteboard& pasteboard, const QString& versionText);

// Why this build goes online, as the Help page says it: only for what the build has a
// place for.
QString onlineDetail(const QString& updatesHost, bool sendsFeedback, bool sharesUsage);

// The Help page: what happens when a paste fails and where things go, the update
// settings, writing to the makers, the version with a button to copy it, what to do after
// the application was moved, and running the setup again. It keeps nothing; its buttons
// hand over to the windows the shell connects.
class HelpPage final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        UpdatesGroupModel::Source updates;
        Pasteboard& pasteboard;
        QString versionText;
        QString supportAddress; // empty: the build names none
        QString updatesHost; // where new versions are looked for; empty: nowhere
        bool sendsFeedback = false; // the build has a place for feedback
        bool sharesUsage = false; // the build has a place for usage notes
        std::function<void()> reportProblem;
        std::function<void()> writeToUs;
        std::function<void()> openPermissions;
        std::function<void()> runSetupAgain;
    };

    explicit HelpPage(Services services, QWidget* parent = nullptr);

    SettingsPage* page() const { return settingsPage; }
    QAbstractButton* button(const QString& title) const; // by its English title
    UpdatesGroupModel& updatesModel() { return *updates; }

private:
    // A row of a label and one button, whose title is given in English.
    void addButtonRow(SettingsGroup* group, LineText* text, const QString& button, std::function<void()> action);

    Services services;
    SettingsPage* settingsPage;
    UpdatesGroupModel* updates;
    QHash<QString, QAbstractButton*> buttons;
};

} // namespace quorvel
