#include "review/recording/recording_model.h"

#include "model/localized_text.h"
#include "model/payloads/file_details.h"

#include <cmath>

namespace quorvel {

RecordingModel::RecordingModel(RecordingSound sound, std::optional<QString> microphone, QObject* parent)
    : QObject(parent)
    , takenSound(sound)
    , microphoneName(std::move(microphone))
{
}

void RecordingModel::setSeconds(double seconds)
{
    if (seconds == recorded)
        return;
    recorded = seconds;
    Q_EMIT changed();
}

void RecordingModel::setBytes(qint64 bytes)
{
    if (bytes == written)
        return;
    written = bytes;
    Q_EMIT changed();
}

void RecordingModel::setStopping()
{
    if (finishing)
        return;
    finishing = true;
    Q_EMIT changed();
}

QString RecordingModel::timeText() const
{
    return durationText(recorded);
}

QString RecordingModel::badgeText() const
{
    return finishing ? localizedText(QStringLiteral("SAVING")) : badge(takenSound, microphoneName);
}

QString RecordingModel::stopLabel() const
{
    return localizedText(finishing ? QStringLiteral("Saving…") : QStringLiteral("Stop & send"));
}

double recordingDotOpacity(double secondsSinceReference, bool stopping, bool reduceMotion)
{
    if (stopping || reduceMotion)
        return 1.0;
    const auto period = static_cast<long long>(std::floor(secondsSinceReference / recordingDotPeriod));
    return period % 2 == 0 ? 1.0 : 0.25;
}

} // namespace quorvel
