#pragma once

#include "platform/sound_player.h"

namespace quorvel::sim {

// Keeps the names of the sounds played, oldest first, for tests to read.
class SimSoundPlayer final : public SoundPlayer {
public:
    void play(const QString& name) override { played.append(name); }

    QStringList played;
};

} // namespace quorvel::sim
