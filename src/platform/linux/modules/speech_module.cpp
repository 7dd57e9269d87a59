#include "platform/linux/backend_entry_points.h"
#include "platform/linux/pocketsphinx_recognizer.h"

quorvel::SpeechRecognizer* quorvel_make_speech_recognizer()
{
    return new quorvel::PocketsphinxRecognizer();
}
