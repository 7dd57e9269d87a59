#include "mic_level.h"

#include "platform/main_queue.h"

namespace quorvel {

namespace {

constexpr float fallShare = 0.28f;

QList<float> silence()
{
    return QList<float>(MicLevel::historyLength, 0.0f);
}

} // namespace

MicLevel::MicLevel(QObject* parent)
    : QObject(parent)
    , levels(silence())
{
}

void MicLevel::push(float level)
{
    smoothed = level > smoothed ? level : fallShare * level + (1 - fallShare) * smoothed;
    levels.removeFirst();
    levels.append(smoothed);
    Q_EMIT historyChanged();
}

void MicLevel::reset()
{
    performOnMainRunLoop(this, [this] {
        smoothed = 0;
        levels = silence();
        Q_EMIT historyChanged();
    });
}

} // namespace quorvel
