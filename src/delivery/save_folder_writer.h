#pragma once

#include "delivery/save_folder_files.h"
#include "model/payloads/payload.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <variant>

namespace quorvel {

// What saving a send's items gave: every file written, in order, and the first failure.
struct SaveResult {
    QList<QUrl> files;
    std::optional<SaveFailure> firstFailure;
};

// Saves the items of one send into `folder`, each on its own: a failing item costs only
// its own files. A text takes the name of the first picture, movie, file or link saved
// before it ("… .png" then "… .txt"), so that a comment lands beside what it is about.
// `appName` names the capture's source in the file names (the application it came from),
// `date` is the capture's. Touches nothing shared, so it may run off the main thread.
SaveResult savePayloads(const QList<Payload>& payloads, const QUrl& folder, const std::optional<QString>& appName,
                        const QDateTime& date);

// The files of one item, or why it failed. `baseName`, when given, names a text or a link
// instead of the default name. Files of a files item that were copied before one failed
// stay in the folder but are not reported.
std::variant<QList<SavedFile>, SaveFailure> writePayload(const Payload& payload, const QString& folder,
                                                         const std::optional<QString>& appName, const QDateTime& date,
                                                         const std::optional<QString>& baseName);

} // namespace quorvel
