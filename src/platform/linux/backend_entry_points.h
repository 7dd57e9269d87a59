#pragma once

// The heavy backends (FFmpeg, pocketsphinx, Tesseract, Qt Multimedia) live in modules of
// their own that are loaded the first time a service of theirs is used: the idle tray
// application then maps a fraction of the libraries and starts far sooner. Each module
// defines its entry points below; the application resolves them by name, and the one
// declaration keeps both sides to the same signature.

#include <QByteArray>

namespace quorvel {
class AudioInput;
class Screens;
class ScreenRecorder;
class SoundPlayer;
class SpeechRecognizer;
class TextRecognizer;
class MovieDecoders;
class VideoProbe;
} // namespace quorvel

extern "C" {
// libquorvel_recording.so
quorvel::ScreenRecorder* quorvel_make_screen_recorder(const quorvel::Screens& screens, const QByteArray& display);
quorvel::VideoProbe* quorvel_make_video_probe();
quorvel::MovieDecoders* quorvel_make_movie_decoders();
// libquorvel_speech.so
quorvel::SpeechRecognizer* quorvel_make_speech_recognizer();
// libquorvel_text_recognition.so
quorvel::TextRecognizer* quorvel_make_text_recognizer(double pixelsPerPoint);
// libquorvel_sound.so
quorvel::AudioInput* quorvel_make_audio_input();
quorvel::SoundPlayer* quorvel_make_sound_player();
}
