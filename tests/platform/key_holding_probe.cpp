// Pastes the way a delivery does and is killed before it lets go of the keys, as a copy
// killed in the middle of a paste is:
//   key_holding_probe <display> <private folder>

#include "platform/key_codes.h"
#include "platform/linux/x11/xtest_event_poster.h"

#include <QString>

#include <csignal>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    quorvel::XTestEventPoster poster(argv[1]);
    poster.keepHeldKeysNoted(QString::fromLocal8Bit(argv[2]));
    if (!poster.postKeyEvent(9 /* V */, true, quorvel::keyFlag::command))
        return 1;
    // Before the server's clock lets V go and before Ctrl goes up.
    ::kill(::getpid(), SIGKILL);
    return 0;
}
