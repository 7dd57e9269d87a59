// A stand-in first copy for the single-copy tests: prints its role, then one line per
// argument list a later copy forwards; ends when it receives "--stop".

#include "app/single_copy.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorvel::SingleCopy copy(quorvel::SingleCopy::privateFolder());
    QTextStream out(stdout);
    const auto role = copy.claim(QCoreApplication::arguments().mid(1));
    if (role == quorvel::SingleCopy::Role::forwarded) {
        out << "forwarded\n";
        return 3;
    }
    if (role == quorvel::SingleCopy::Role::unreachable) {
        out << "unreachable\n";
        return 4;
    }
    QObject::connect(&copy, &quorvel::SingleCopy::argumentsReceived, [&out](const QStringList& arguments) {
        out << arguments.join(QLatin1Char(' ')) << '\n';
        out.flush();
        if (arguments.contains(QStringLiteral("--stop")))
            QCoreApplication::quit();
    });
    out << "first\n";
    out.flush();
    return QCoreApplication::exec();
}
