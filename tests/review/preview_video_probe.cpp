// Shows the preview of a movie on the X server it is started on, the way the application
// does, with the movie player loaded from its module on first use; plays it and saves a
// picture of the panel twice, 0.9 s apart (the player starts late on a busy machine), then reports and ends:
//   preview_video_probe <movie> <report file> <first picture> <second picture>

#include "delivery/save_folder.h"
#include "model/payloads/file_details.h"
#include "panels/bundled_fonts.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/tip_center.h"
#include "platform/background_queue.h"
#include "platform/defaults.h"
#include "platform/linux/on_demand_services.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_screens.h"
#include "platform/sim/sim_input_monitor.h"
#include "review/preview/preview_model.h"
#include "review/preview/preview_view.h"
#include "support/probe_report.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace quorvel;
using test::report;
using namespace std::chrono_literals;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    const QUrl movie = QUrl::fromLocalFile(arguments[1]);
    const QString path = arguments[2];
    registerBundledFonts();

    QtScheduler scheduler;
    QtScreens screens;
    sim::SimInputMonitor monitor;
    OnDemandVideoPlayers players(scheduler);
    OnDemandVideoProbe probe;
    TipCenter tips(scheduler, screens, [] { return ColorScheme::light; });
    DropdownList list(screens, scheduler, monitor, [] { return ColorScheme::light; });
    QTemporaryDir store;
    Defaults defaults(store.filePath(QStringLiteral("defaults.json")));
    SaveFolder folder(defaults, [](const FolderPickerRequest&, std::function<void(std::optional<QString>)>) {});

    const AgentTarget agent{QStringLiteral("org.example.chat"), QStringLiteral("Chat"), false, std::nullopt,
                            std::nullopt};
    PreviewModel::Services services{
        {agent},
        [&probe](const Payload& payload) { return payload.summary(probe); },
        [&probe, movie](const Payload&) -> std::optional<QImage> { return videoThumbnail(probe, movie); },
        {players, scheduler, probe,
         [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); }}};
    PreviewModel model(Payload::Video{movie, false}, agent, services);
    PreviewView::Fields fields{model,
                               [](const std::optional<AgentTarget>&, const Payload&, bool) {},
                               nullptr,
                               nullptr,
                               [](const Payload&) {},
                               [] { QCoreApplication::quit(); },
                               folder};
    PreviewView::Services look{list,
                               screens,
                               tips,
                               ColorScheme::light,
                               [](const AgentTarget&) { return true; },
                               [](const AgentTarget&) { return QImage(); },
                               [](const QString&) { return false; }};
    FloatingPanel panel(screens, ColorScheme::light, new PanelChrome(new PreviewView(fields, look)));
    panel.centerOnScreen(false);

    VideoReviewModel* video = model.video();
    if (!video) {
        report(path, QStringLiteral("no player"));
        return 1;
    }
    auto picture = [&](const QString& file) {
        panel.grab().save(file);
        report(path,
               QStringLiteral("picture %1 %2 %3")
                   .arg(video->position(), 0, 'f', 2)
                   .arg(video->playing() ? QStringLiteral("playing") : QStringLiteral("paused"), video->error()));
    };
    // Let the panel and the player settle, then play.
    scheduler.after(600ms, [&] { video->togglePlay(); });
    scheduler.after(1500ms, [&] { picture(arguments[3]); });
    scheduler.after(2400ms, [&] {
        picture(arguments[4]);
        report(path, QStringLiteral("length %1").arg(video->length(), 0, 'f', 2));
        video->tearDown();
        report(path, QStringLiteral("done"));
        QCoreApplication::quit();
    });
    return application.exec();
}
