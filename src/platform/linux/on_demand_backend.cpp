#include "platform/linux/on_demand_backend.h"

#include <QDebug>
#include <QLibrary>

namespace quorvel {

QString backendModulePath(const QString& moduleFile)
{
    return QStringLiteral(QUORVEL_MODULE_DIR "/") + moduleFile;
}

void (*resolveBackendEntryPoint(const QString& moduleFile, const char* entryPoint, const QString& what,
                                QString& failure))()
{
    // Never unloaded: the services it makes live as long as the application.
    QLibrary module(backendModulePath(moduleFile));
    if (const QFunctionPointer address = module.resolve(entryPoint))
        return address;
    failure = QStringLiteral("Quorvel could not load its %1 (%2). Reinstalling Quorvel should mend it.")
                  .arg(what, module.errorString());
    qWarning().noquote() << failure;
    return nullptr;
}

} // namespace quorvel
