#include "platform/qt/qt_sound_player.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace quorvel {

QtSoundPlayer::QtSoundPlayer()
    : owner(std::make_unique<QObject>())
{
}

QtSoundPlayer::~QtSoundPlayer() = default;

QString QtSoundPlayer::resourcePath(const QString& name)
{
    return QStringLiteral(":/sounds/%1.wav").arg(name.toLower());
}

void QtSoundPlayer::play(const QString& name)
{
    QSoundEffect*& effect = loaded[name];
    if (!effect) {
        const QString path = resourcePath(name);
        if (!QFile::exists(path)) {
            loaded.remove(name);
            qWarning("There is no sound called \"%s\"", qPrintable(name));
            return;
        }
        effect = new QSoundEffect(owner.get());
        effect->setSource(QUrl(QStringLiteral("qrc") + path));
    }
    effect->stop();
    effect->play();
}

} // namespace quorvel
