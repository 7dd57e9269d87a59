#pragma once

#include <QDateTime>
#include <QObject>
#include <QWidget>

class QAbstractButton;

#include <functional>
#include <optional>

namespace quorvel {

class LineText;
class SettingsGroup;
class SwitchRow;

// What the updates card shows and does, over the update checker that the application
// shell connects (the hub lies below the services and never reaches them itself).
class UpdatesGroupModel final : public QObject {
    Q_OBJECT
public:
    struct Source {
        std::function<bool()> automatic;
        std::function<void(bool on)> writeAutomatic;
        std::function<std::optional<QDateTime>()> lastCheck;
        std::function<void()> checkNow; // none when there is no updater
        std::function<QDateTime()> now;
        QString versionText;
        // The host the list of versions is read from; empty when the build checks nothing.
        QString feedHost;
    };

    explicit UpdatesGroupModel(Source source, QObject* parent = nullptr);

    bool automatic() const;
    void setAutomatic(bool on);
    QString versionTitle() const;
    // "Last checked 3 hours ago." or "Not checked yet."
    QString lastCheckedDetail() const;
    QString note() const;
    void checkNow();

    // The checker's state changed: the card draws again.
    void refresh() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    Source source;
};

// "3 hours ago", "yesterday", "last week": `then` told relative to `now`, in whole units.
QString relativeDateText(const QDateTime& then, const QDateTime& now);

// The updates card: the automatic-checks switch, the running version with the last
// check, and "Check now".
class UpdatesGroup final : public QWidget {
    Q_OBJECT
public:
    explicit UpdatesGroup(UpdatesGroupModel& model, QWidget* parent = nullptr);

    SwitchRow* automaticSwitch() const { return toggle; }
    QString versionTitle() const;
    QString detailText() const;
    QString noteText() const;
    QAbstractButton* checkNowButton() const { return checkNow; }

private:
    void refresh();

    UpdatesGroupModel& model;
    SwitchRow* toggle;
    LineText* version;
    QAbstractButton* checkNow;
    SettingsGroup* group;
};

} // namespace quorvel
