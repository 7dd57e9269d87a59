#pragma once

#include "model/payload.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace quorvel {

// The coordinator of sends: one for the process. Here, what other parts already ask of
// it: the payload of a file handed over, and whether a screen recording runs.
class Flow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The payload that sends one file on: a movie that is not the application's own when
    // the name's extension names a movie type, else a file. The file is not opened.
    static Payload handOverFiles(const QUrl& file);

    // The recorder of the screen recording in progress; none while no recording runs.
    QObject* recorder() const { return activeRecorder; }
    // Set when a recording starts, cleared when it has ended; a recorder that is
    // destroyed clears itself.
    void setRecorder(QObject* recorder) { activeRecorder = recorder; }

private:
    QPointer<QObject> activeRecorder;
};

} // namespace quorvel
