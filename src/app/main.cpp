#include "app/application_shell.h"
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
    // A tray application keeps running when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    quorvel::SingleCopy singleCopy(quorvel::SingleCopy::runtimeFolder());
    quorvel::ApplicationShell shell({singleCopy, QApplication::arguments().mid(1), &quorvel::createPlatform, nullptr});
    if (!shell.launch())
        return 0;
    return QApplication::exec();
}
