#pragma once

#include "platform/sound_player.h"
#include "platform/wav_sound.h"

#include <QHash>

#include <memory>

namespace quorvel {

// The sounds bundled with the application ("resources/sounds", one lower-case WAV file a
// name), played on the sound server's default output. Each sound connects anew, off the
// main thread, so that a sound server started after the application is found when it
// appears.
class PulseSoundPlayer final : public SoundPlayer {
public:
    void play(const QString& name) override;

    // The resource that holds the sound of this name.
    static QString resourcePath(const QString& name);

private:
    QHash<QString, std::shared_ptr<const WavSound>> loaded;
};

} // namespace quorvel
