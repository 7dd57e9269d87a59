#include "app/single_copy.h"
#include "platform/application_identity.h"
#include "platform/log.h"
#include "platform/platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    quorvel::applyApplicationIdentity();
    quorvel::LogStore::install();

    // A second copy hands its arguments to the running one and ends before it makes
    // any icon, shortcut or timer.
    quorvel::SingleCopy singleCopy(quorvel::SingleCopy::runtimeFolder());
    if (singleCopy.claim(QApplication::arguments().mid(1)) == quorvel::SingleCopy::Role::forwarded)
        return 0;

    // A tray application keeps running when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto platform = quorvel::createPlatform();
    return QApplication::exec();
}
