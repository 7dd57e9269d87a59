#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvel {

// Why an update check or install did not end with an update. `noUpdateFound` is the
// ordinary end of a check that found nothing newer; every other code is a failure.
struct UpdateError {
    enum class Code {
        noUpdateFound,
        notConfigured, // the build names no feed or no signing key
        packageManaged, // this copy came from the system's package manager
        insecureAddress, // a plain HTTP address outside the tests
        network, // the feed or the download could not be fetched
        feedInvalid,
        notSigned, // a signature, length or hash that does not hold
        archiveInvalid, // an archive entry that would leave its folder, or one that is not a plain file
        installFailed,
        cancelled,
    };
    Code code = Code::network;
    QString description; // shown to the user and written to the log

    bool isNoUpdate() const { return code == Code::noUpdateFound; }
};

// The kind of check as the updater reports it: 1 is a scheduled check in the background,
// every other kind one the user asked for.
enum class UpdateCheckKind : long { background = 1, asked = 2 };

// One build the feed offers.
struct UpdateItem {
    qint64 build = 0; // compared; newer means a higher build
    QString version; // the display version, for people
    QUrl url; // the archive
    qint64 length = 0; // bytes of the archive
    QByteArray sha256; // 32 raw bytes
    QByteArray signature; // 64 raw bytes, Ed25519 over `updateManifest`
    std::optional<QUrl> notes; // release notes

    // The build number as text, the item's "version string".
    QString versionString() const { return QString::number(build); }
    bool operator==(const UpdateItem&) const = default;
};

// Where an offered update stands: stage 0 means not downloaded yet.
struct UpdateState {
    int stage = 0;
    bool userInitiated = false;
};

// The answers a found update and the install question take.
enum class UpdateChoice { install = 1, later = 2 };

using UpdateReply = std::function<void(UpdateChoice)>;
using UpdateAcknowledgement = std::function<void()>;
using UpdateCancellation = std::function<void()>;

} // namespace quorvel
