#pragma once

#include "platform/sound_player.h"

#include <QHash>
#include <QObject>

#include <memory>

class QSoundEffect;

namespace quorvel {

// The sounds bundled with the application ("resources/sounds", one lower-case WAV file a
// name), played on the desktop's default output. Each is loaded when it is first played.
class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    void play(const QString& name) override;

    // The resource that holds the sound of this name.
    static QString resourcePath(const QString& name);

private:
    QHash<QString, QSoundEffect*> loaded;
    std::unique_ptr<QObject> owner;
};

} // namespace quorvel
