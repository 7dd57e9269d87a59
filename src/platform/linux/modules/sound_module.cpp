#include "platform/linux/backend_entry_points.h"
#include "platform/linux/pulse_sound_player.h"
#include "platform/qt/qt_audio_input.h"

quorvel::AudioInput* quorvel_make_audio_input()
{
    return new quorvel::QtAudioInput();
}

quorvel::SoundPlayer* quorvel_make_sound_player()
{
    return new quorvel::PulseSoundPlayer();
}
