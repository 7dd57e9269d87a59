#pragma once

#include <QString>

#include <memory>
#include <mutex>

namespace quorvel {

// The full path of a module of the application's.
QString backendModulePath(const QString& moduleFile);
// Loads the module and finds `entryPoint` in it; null with the user's reason in `failure`.
void (*resolveBackendEntryPoint(const QString& moduleFile, const char* entryPoint, const QString& what,
                                QString& failure))();

template <typename EntryPoint> class OnDemandBackend;

// One service of a backend module (see backend_entry_points.h), made by the module's entry
// point the first time it is asked for. The module is loaded once: one that cannot be
// loaded gives the same reason every time, and the service is never made.
template <typename Service, typename... Arguments> class OnDemandBackend<Service* (*)(Arguments...)> {
public:
    // `what` names the service for the user: "screen recorder".
    OnDemandBackend(QString moduleFile, const char* entryPoint, QString what)
        : moduleFile(std::move(moduleFile))
        , entryPoint(entryPoint)
        , what(std::move(what))
    {
    }

    // The service, made on the first call with these arguments, or none: then `failure()`
    // says why. Safe from any thread.
    Service* get(Arguments... arguments)
    {
        std::call_once(loaded, [&] {
            if (auto make = reinterpret_cast<Service* (*)(Arguments...)>(
                    resolveBackendEntryPoint(moduleFile, entryPoint, what, failureMessage)))
                service.reset(make(arguments...));
        });
        return service.get();
    }

    // Why the service could not be made, for the user.
    QString failure() const { return failureMessage; }

private:
    const QString moduleFile;
    const char* const entryPoint;
    const QString what;
    std::once_flag loaded;
    std::unique_ptr<Service> service;
    QString failureMessage;
};

} // namespace quorvel
