#pragma once

#include <QList>
#include <QObject>

#include <optional>
#include <span>

namespace quorvel {

// The microphone's loudness while the user speaks: the last 32 levels from 0 to 1, oldest
// first, that level bars draw. One meter for the process.
class MicLevel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<float> history READ history NOTIFY historyChanged)
public:
    static constexpr qsizetype historyLength = 32;

    explicit MicLevel(QObject* parent = nullptr);

    QList<float> history() const { return levels; }
    float current() const { return smoothed; }

    // The level of one buffer of samples: -52 dBFS or less is 0, -18 dBFS or more is 1,
    // linear in decibels between; none for an empty buffer.
    static std::optional<float> levelOf(std::span<const float> samples);
    // From the audio thread: the buffer's level reaches `push` on the main thread, in the
    // order the buffers came.
    void feed(std::span<const float> samples);
    // A new level, on the main thread: a louder one shows at once, a quieter one moves
    // the meter 28 % of the way towards it.
    void push(float level);
    // Back to silence, on a later turn of the main thread; callable from any thread.
    void reset();

Q_SIGNALS:
    void historyChanged();

private:
    QList<float> levels;
    float smoothed = 0;
};

} // namespace quorvel
