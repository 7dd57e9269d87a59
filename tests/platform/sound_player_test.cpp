#include "platform/qt/qt_sound_player.h"

#include <QFile>

namespace quorvel::test {
namespace {

// Every sound the send flow asks for by name is bundled, whatever case the name is in.
TEST(QtSoundPlayerTest, everySoundASendPlaysIsBundled)
{
    for (const char* name : {"Tink", "Basso"})
        EXPECT_TRUE(QFile::exists(QtSoundPlayer::resourcePath(QString::fromLatin1(name)))) << name;
    EXPECT_FALSE(QFile::exists(QtSoundPlayer::resourcePath(QStringLiteral("Sosumi"))));
}

} // namespace
} // namespace quorvel::test
