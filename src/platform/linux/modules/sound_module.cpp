#include "platform/linux/backend_entry_points.h"
#include "platform/linux/pulse_sound_player.h"
#include "platform/qt/qt_audio_input.h"
#include "platform/qt/qt_video_player.h"

quorvel::AudioInput* quorvel_make_audio_input()
{
    return new quorvel::QtAudioInput();
}

quorvel::SoundPlayer* quorvel_make_sound_player()
{
    return new quorvel::PulseSoundPlayer();
}

quorvel::VideoPlayers* quorvel_make_video_players()
{
    return new quorvel::QtVideoPlayers();
}
