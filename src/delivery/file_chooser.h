#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace quorvel {

// What the file chooser shows: the line that says what to choose and the label of the
// button that accepts.
struct FileChooserRequest {
    QString message;
    QString acceptLabel;
    bool operator==(const FileChooserRequest&) const = default;
};

// Shows a chooser of one or more existing files (no folders) and returns at once; later
// calls `done` once with the chosen files in the chooser's order, or with none when the
// user cancelled.
using FileChooser = std::function<void(const FileChooserRequest& request, std::function<void(QList<QUrl>)> done)>;

// The desktop's file dialog, brought to the front without blocking anything else.
FileChooser fileDialogChooser();

} // namespace quorvel
