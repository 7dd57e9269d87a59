#pragma once

#include <QList>
#include <QObject>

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
