#pragma once

#include "model/settings/capture_choices.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

// What the recording panel shows while a screen recording runs: the time recorded so far,
// the sound going in, and whether the movie is being finished. The recording flow sets the
// time; the panel's own buttons set `stopping`, which never goes back.
class RecordingModel final : public QObject {
    Q_OBJECT
public:
    RecordingModel(RecordingSound sound, std::optional<QString> microphone, QObject* parent = nullptr);

    double seconds() const { return recorded; }
    void setSeconds(double seconds);
    // The size of the movie written so far; the panel does not show it.
    qint64 bytes() const { return written; }
    void setBytes(qint64 bytes);
    bool stopping() const { return finishing; }
    void setStopping();

    RecordingSound sound() const { return takenSound; }
    const std::optional<QString>& microphone() const { return microphoneName; }

    // The texts the panel shows, translated.
    QString timeText() const;
    QString badgeText() const;
    QString stopLabel() const;

Q_SIGNALS:
    void changed();

private:
    RecordingSound takenSound;
    std::optional<QString> microphoneName;
    double recorded = 0;
    qint64 written = 0;
    bool finishing = false;
};

// How long one blink of the recording dot lasts, in seconds.
constexpr double recordingDotPeriod = 0.6;

// The dot's opacity at `secondsSinceReference` (seconds since 2001-01-01 00:00:00 UTC):
// full in even periods, faint in odd ones, always full while stopping or without motion.
double recordingDotOpacity(double secondsSinceReference, bool stopping, bool reduceMotion);

} // namespace quorvel
