#pragma once

#include "model/payload.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace quorvel {

class AreaRecorder;

// The coordinator of sends. The application keeps one.
class Flow : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The payload that hands one file over as it is: a movie, by the type its name's
    // extension names, as a video the user owns; any other file as a file. The file is
    // neither opened nor read.
    static Payload handOverFiles(const QUrl& file);

    // The recorder of the screen recording in progress; none while no recording runs.
    const std::shared_ptr<AreaRecorder>& recorder() const { return currentRecorder; }
    void setRecorder(std::shared_ptr<AreaRecorder> recorder) { currentRecorder = std::move(recorder); }

private:
    std::shared_ptr<AreaRecorder> currentRecorder;
};

} // namespace quorvel
