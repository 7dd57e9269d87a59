#include "platform/application_identity.h"
#include "platform/log.h"
#include "platform/platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    quorvel::applyApplicationIdentity();
    quorvel::LogStore::install();
    // A menu-bar application keeps running when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto platform = quorvel::createPlatform();
    return QApplication::exec();
}
