#include "app/application_shell.h"
#include "app/command_line.h"
#include "app/single_copy.h"
#include "app/termination_signals.h"
#include "platform/application_identity.h"
#include "platform/log.h"
#include "platform/platform.h"

#include <QApplication>

#include <cstdio>

#include <malloc.h>

int main(int argc, char* argv[])
{
    // Screen pictures and the text engines are freed in threads' own heaps, whose free top
    // the C library keeps once a screen-sized block has raised its thresholds: some twenty
    // megabytes held by the idle tray after reading text. Fixed thresholds give such blocks
    // back as they are freed, at a few page faults per capture.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);

    // `quorvel send …` answers its help and usage errors without a display; a usable one
    // becomes the link it stands for, handed to the running copy like any link.
    QStringList sendArguments;
    for (int i = 1; i < argc; ++i)
        sendArguments.append(QString::fromLocal8Bit(argv[i]));
    const auto send = quorvel::readSendCommand(sendArguments);
    if (send && !send->link) {
        std::fputs(qPrintable(send->output), send->exitCode == 0 ? stdout : stderr);
        return send->exitCode;
    }

    QApplication application(argc, argv);
    quorvel::applyApplicationIdentity();
    quorvel::LogStore::install();
    // A tray application keeps running when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    quorvel::quitOnTerminationSignals();

    quorvel::SingleCopy singleCopy(quorvel::SingleCopy::privateFolder());
    quorvel::ApplicationShell shell(
        {singleCopy, send ? QStringList{*send->link} : quorvel::handedArguments(QApplication::arguments().mid(1)),
         &quorvel::createPlatform, nullptr, &quorvel::SingleCopy::startDetachedCopy});
    if (!shell.launch())
        return shell.endCode();
    return QApplication::exec();
}
