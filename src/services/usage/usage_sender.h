#pragma once

#include "platform/scheduler.h"
#include "services/build_facts.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <chrono>
#include <optional>

namespace quorvel {

class Defaults;
class JsonPoster;
class Permissions;
class UsageNotes;

// Sends the waiting usage notes to the usage service in batches {"id", "common",
// "events"}: when 30 wait, every five minutes and at quit. A batch goes once, whatever
// the answer. Also makes the notes of its own: the first launch of a day, an installed
// update and a newly granted permission.
class UsageSender : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds sendInterval{300};
    static constexpr std::chrono::seconds requestTimeout{15};
    static constexpr std::chrono::seconds quitWait{2};

    struct Services {
        UsageNotes& notes;
        Defaults& defaults;
        const Permissions& permissions;
        Scheduler& scheduler;
        JsonPoster& poster;
    };
    // What the notes say about this computer and this build.
    struct Environment {
        BuildFacts build;
        QTimeZone zone; // the local calendar day of "app_opened"
        QStringList preferredLanguages;
        QString systemVersion; // "12.4"

        static Environment ofThisSystem();
    };

    // `endpoint` none: the build has no usage address, and batches are dropped unsent.
    UsageSender(Services services, std::optional<QUrl> endpoint, Environment environment = Environment::ofThisSystem(),
                QObject* parent = nullptr);
    ~UsageSender() override;

    // Once at launch: the day's and the update's notes, then the timer and the send at quit.
    // Nothing under the test runner.
    void start();

    // Sends what waits; with `wait`, returns once the request finished or `quitWait` passed.
    // Any thread may call it.
    void flush(bool wait);

    // This computer's anonymous number, made on the first call; any thread may ask.
    QString usageID();
    QJsonObject usageCommon() const;

    void noteDailyAndUpgrade();
    void notePermissionsGranted();

private:
    void scheduleTick();

    Services services;
    std::optional<QUrl> endpoint;
    Environment environment;
    QMutex idLock;
    ScopedTimer tick;
};

} // namespace quorvel
