#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// Short sounds that tell the user how a send went, by name ("Tink" when a capture is
// taken, "Basso" when a send failed). Main thread.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Plays the sound at once, over one still playing; a name without a sound is logged.
    virtual void play(const QString& name) = 0;
};

} // namespace quorvel
