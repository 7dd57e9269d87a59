// Saving a send into the user's folder, and taking it back into the trash.

#include "flow/folder_save.h"

#include "capture/image_thumbnail.h"
#include "delivery/save_folder.h"
#include "flow/flow.h"
#include "model/file_names.h"
#include "model/history/history.h"
#include "model/localized_text.h"
#include "model/settings/raw_value.h"
#include "platform/main_queue.h"
#include "platform/platform.h"
#include "services/usage_notes.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

namespace quorvel {

namespace {

QString folderDisplayName(const QUrl& folder)
{
    const QString name = QFileInfo(folder.toLocalFile()).fileName();
    return name.isEmpty() ? folder.toLocalFile() : name;
}

// What the result says was saved: the one file's name, or the first with how many more.
QString savedLabel(const QList<QUrl>& files)
{
    const QString first = files.first().fileName();
    if (files.size() == 1)
        return first;
    return localizedFormatPlain(QStringLiteral("%@ and %@ more"), {first, QString::number(files.size() - 1)});
}

} // namespace

std::optional<QString> saveBaseName(const Payload& first, AppAction action, const RouteSteps::Source& source)
{
    if (const auto* link = std::get_if<Payload::Link>(&first.value())) {
        const QString scheme = QUrl(link->url).scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            if (auto host = linkHost(link->url))
                return host;
    }
    switch (action) {
    case AppAction::dictate:
    case AppAction::voiceCommand:
        return localizedText(QStringLiteral("Dictation"));
    case AppAction::file:
        return std::nullopt;
    case AppAction::clipboard:
        return localizedText(QStringLiteral("Clipboard"));
    default:
        break;
    }
    if (source && !source->localizedName.isEmpty())
        return source->localizedName;
    return std::nullopt;
}

TrashCount moveToTrash(const QList<QUrl>& files)
{
    TrashCount count;
    for (const QUrl& file : files) {
        const QString path = file.toLocalFile();
        if (!QFileInfo::exists(path))
            ++count.missing;
        else if (QFile::moveToTrash(path))
            ++count.moved;
        else
            ++count.failed;
    }
    return count;
}

FolderSave::FolderSave(Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
{
    this->services.flow.routeSteps().saveToFolder = [this](const QList<Payload>& items,
                                                           const RouteSteps::Source& source,
                                                           bool skipChooser) { save(items, source, skipChooser); };
}

FolderSave::~FolderSave()
{
    services.flow.routeSteps().saveToFolder = nullptr;
}

QString FolderSave::kindWord(const Job& job) const
{
    return job.items.first().kindName().toLower();
}

void FolderSave::save(const QList<Payload>& items, const RouteSteps::Source& source, bool skipChooser)
{
    if (items.isEmpty())
        return;
    const Job job{items, source};
    const std::optional<SaveFolder::Opened> opened = services.folder.open();
    if (!opened) {
        if (skipChooser) {
            // The folder the user has just chosen cannot take files either: say so rather
            // than end without a word.
            const QString name = services.folder.current() ? folderDisplayName(*services.folder.current())
                                                           : localizedText(QStringLiteral("that folder"));
            return showCouldNotSave(name, localizedText(QStringLiteral("Quorvel can't write in that folder.")), job);
        }
        const QPointer<FolderSave> self(this);
        services.folder.chooseFolder(services.folder.current().has_value(), [self, job](bool chosen) {
            if (self)
                self->chooserClosed(chosen, job);
        });
        return;
    }

    const auto stored = services.platform.defaults().text(QStringLiteral("lastAction"));
    const AppAction action =
        stored ? fromRawValue<AppAction>(*stored).value_or(AppAction::screenshot) : AppAction::screenshot;
    const std::optional<QString> baseName = saveBaseName(items.first(), action, source);
    const QDateTime now = services.platform.scheduler().currentDateTime();
    const QPointer<FolderSave> self(this);
    services.inBackground([self, &folder = services.folder, job, baseName, now] {
        // The folder may have gone since it was looked at: then the save starts again and
        // asks for one.
        const std::optional<SaveFolder::Opened> again = folder.open();
        if (!again) {
            performOnMainRunLoop([self, job] {
                if (self)
                    self->save(job.items, job.source, false);
            });
            return;
        }
        SaveResult result = savePayloads(job.items, again->url, baseName, now);
        const QString name = folderDisplayName(again->url);
        performOnMainRunLoop([self, result = std::move(result), name, job] {
            if (self)
                self->written(result, name, job);
        });
    });
}

void FolderSave::chooserClosed(bool chosen, const Job& job)
{
    if (job.source) {
        // The chooser took the keyboard; it goes back to where the user was working.
        for (const RunningApplication& running : services.platform.workspace().runningApplications())
            if (running.processIdentifier == job.source->processIdentifier && !running.isTerminated)
                services.platform.workspace().activate(running);
    }
    if (chosen)
        return save(job.items, job.source, true);
    services.history.add(job.items.first(), std::nullopt, QStringLiteral("Not saved"));
    services.flow.showResult(QStringLiteral("Nothing was saved"),
                             QStringLiteral("You didn't choose a folder. The capture is in History for a week."));
}

void FolderSave::written(const SaveResult& result, const QString& folderName, const Job& job)
{
    if (result.files.isEmpty())
        return showCouldNotSave(folderName, result.firstFailure ? result.firstFailure->message() : QString(), job);

    services.usage.track(QStringLiteral("paste_result"),
                         {{QStringLiteral("result"), QStringLiteral("saved")},
                          {QStringLiteral("agent"), QStringLiteral("none")},
                          {QStringLiteral("kind"), kindWord(job)}});
    services.play(QStringLiteral("Tink"));
    const std::optional<QUuid> entry = services.history.add(job.items.first(), folderName, QStringLiteral("Saved"));

    const Payload& first = job.items.first();
    ResultView::Fields fields;
    fields.title = localizedFormat(QStringLiteral("Saved in %@"), {folderName});
    const QString label = savedLabel(result.files);
    fields.message =
        result.firstFailure ? localizedFormat(QStringLiteral("Not everything was saved. %@"), {label}) : label;
    if (!std::holds_alternative<Payload::Video>(first.value()))
        fields.thumbnail =
            first.thumbnail(ThumbnailSources{services.platform.videoProbe(), &makeThumbnail}).value_or(QImage());
    const QPointer<FolderSave> self(this);
    fields.actions = {
        ResultAction{QUuid::createUuid(), QStringLiteral("Show in Folder"),
                     [self, files = result.files] {
                         if (!self)
                             return;
                         self->services.flow.closeResult();
                         self->services.reveal(files);
                     }},
        ResultAction{QUuid::createUuid(), QStringLiteral("Undo"),
                     [self, files = result.files, entry] {
                         if (self)
                             self->undo(files, entry);
                     }},
    };
    fields.lifetime = savedLifetime;
    services.flow.presentResult(std::move(fields));
}

void FolderSave::showCouldNotSave(const QString& folderName, const QString& message, const Job& job)
{
    services.usage.track(QStringLiteral("paste_result"),
                         {{QStringLiteral("result"), QStringLiteral("failed")},
                          {QStringLiteral("error"), QStringLiteral("save")},
                          {QStringLiteral("kind"), kindWord(job)}});
    services.play(QStringLiteral("Basso"));
    services.history.add(job.items.first(), std::nullopt, QStringLiteral("Not saved"));
    ResultView::Fields fields;
    fields.title = localizedFormat(QStringLiteral("Couldn't save in %@"), {folderName});
    fields.message = message;
    fields.isProblem = true;
    const QPointer<FolderSave> self(this);
    fields.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Choose another folder"), [self, job] {
                                       if (self)
                                           self->chooseAnotherFolder(job);
                                   }}};
    services.flow.presentResult(std::move(fields));
}

void FolderSave::chooseAnotherFolder(const Job& job)
{
    services.flow.closeResult();
    const QPointer<FolderSave> self(this);
    services.folder.chooseFolder(false, [self, job](bool chosen) {
        if (self && chosen)
            self->save(job.items, job.source, true);
    });
}

void FolderSave::undo(const QList<QUrl>& files, const std::optional<QUuid>& entry)
{
    services.flow.closeResult();
    const TrashCount count = moveToTrash(files);
    // The entry says "Undone" only when the save is really gone from the folder.
    if (entry && count.moved > 0 && count.failed == 0)
        services.history.markUndone({*entry});

    if (count.failed > 0) {
        ResultView::Fields fields;
        fields.title = QStringLiteral("Couldn't move it to the Trash");
        fields.message = count.moved == 0
            ? localizedText(QStringLiteral("It's still in the folder."))
            : localizedFormat(QStringLiteral("%@ moved to the Trash, %@ still in the folder."),
                              {QString::number(count.moved), QString::number(count.failed)});
        fields.isProblem = true;
        services.flow.presentResult(std::move(fields));
        return;
    }
    if (count.moved == 0) {
        services.flow.showResult(QStringLiteral("Nothing to move to the Trash"),
                                 QStringLiteral("Those files aren't in the folder anymore."));
        return;
    }
    ResultView::Fields fields;
    fields.title = localizedPlural(count.moved, QStringLiteral("Moved to the Trash"),
                                   QStringLiteral("Moved %d files to the Trash"));
    fields.lifetime = Flow::resultLifetime;
    services.flow.presentResult(std::move(fields));
}

} // namespace quorvel
