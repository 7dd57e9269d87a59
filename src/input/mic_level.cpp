#include "input/mic_level.h"

#include "platform/main_queue.h"

#include <algorithm>
#include <cmath>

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

std::optional<float> MicLevel::levelOf(std::span<const float> samples)
{
    if (samples.empty())
        return std::nullopt;
    float sum = 0;
    for (const float sample : samples)
        sum += sample * sample;
    const float meanSquare = sum / static_cast<float>(samples.size());
    if (!(meanSquare > 0))
        return 0.0f;
    return std::clamp((20 * std::log10(std::sqrt(meanSquare)) + 52) / 34, 0.0f, 1.0f);
}

void MicLevel::feed(std::span<const float> samples)
{
    if (const auto level = levelOf(samples))
        performOnMainRunLoop(this, [this, value = *level] { push(value); });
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
