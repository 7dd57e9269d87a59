#pragma once

#include "hub/home/home_model.h"
#include "hub/home/thumbnail_cache.h"
#include "hub/settings_selection.h"
#include "input/hotkey_center.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/history/handoffs_folder.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "support/sim_desktop_test.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryDir>

namespace quorvel::test {

// A Home page's services over a simulated desktop, with a history file the test writes
// and a clock fixed at Tuesday 3 March 2026, 15:00 local time.
class HomeFixture : public SimDesktopTest {
protected:
    QTemporaryDir folder;
    const QString historyPath = folder.filePath(QStringLiteral("history.json"));
    const QDateTime now = QDateTime(QDate(2026, 3, 3), QTime(15, 0));
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    HotkeyCenter hotkeys{{desktop.hotKeys(), preferences, desktop.defaults(), desktop.systemShortcuts(),
                          desktop.workspace(), desktop.scheduler()}};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    SettingsSelection selection;
    ThumbnailCache thumbnails;
    std::unique_ptr<History> history;
    QList<AppAction> ran;
    QList<Payload> copied;
    QList<Payload> sentAgain;
    QLocale localeBefore;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        desktop.time().setCurrentDateTime(now);
        HandoffsFolder::removeAll();
        for (const auto permission : {Permissions::Pane::screen, Permissions::Pane::accessibility})
            desktop.privacy().setStatus(permission, Permissions::Status::granted);
        openHistory({});
    }
    void TearDown() override
    {
        thumbnails.waitForDecoding();
        HandoffsFolder::removeAll();
        QLocale::setDefault(localeBefore);
    }

    void openHistory(const QList<HistoryEntry>& entries)
    {
        QJsonArray array;
        for (const HistoryEntry& entry : entries)
            array.append(entry.toJson());
        QFile file(historyPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(array).toJson());
        file.close();
        History::Hooks hooks{[](const QString&) { return false; },
                             [](const QUrl& url) { return Payload(Payload::File{url}); }, [] { return false; }};
        history = std::make_unique<History>(historyPath, desktop.scheduler(), desktop.videoProbe(), preferences, hooks);
    }

    // An entry sent `daysAgo` days before today at `time`.
    HistoryEntry sent(const QString& kind, int daysAgo, QTime time = QTime(10, 0)) const
    {
        HistoryEntry entry;
        entry.date = QDateTime(now.date().addDays(-daysAgo), time);
        entry.kind = kind;
        entry.detail = kind + QStringLiteral(" detail");
        entry.outcome = QStringLiteral("Pasted");
        return entry;
    }

    HomeModel::Services services()
    {
        return {*history,
                hotkeys,
                preferences,
                registry,
                targets,
                desktop.permissions(),
                desktop.keyboardLayout(),
                desktop.scheduler(),
                QStringLiteral("  Ada  Lovelace")};
    }
    HomeModel::Actions actions()
    {
        return {[this](AppAction action) { ran.append(action); }, [this](const Payload& item) { copied.append(item); },
                [this](const Payload& item) { sentAgain.append(item); }};
    }
    std::unique_ptr<HomeModel> makeModel() { return std::make_unique<HomeModel>(services(), actions(), selection); }

    // A picture saved in the handoffs folder, as the history keeps sent screenshots.
    static QString savedPicture(const QString& name, QSize size, QColor color = Qt::darkCyan)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return HandoffsFolder::save(png, name, QStringLiteral("png"))->toLocalFile();
    }
};

} // namespace quorvel::test
