#pragma once

#include <QString>

namespace quorvel {

// What the build says about updates (CMake cache variables): the feed's address, the
// public keys that sign it, the running build's number and the maker's site. A build
// without a feed or keys checks nothing and says so.
struct UpdateBuildSettings {
    QString feed; // QUORVEL_UPDATE_FEED_URL
    QString publicKeys; // QUORVEL_UPDATE_PUBLIC_KEYS: base64 Ed25519 keys, comma separated
    qint64 build = 0; // QUORVEL_BUILD_NUMBER
    QString website; // QUORVEL_WEBSITE: "https://…", for the release notes page
};

const UpdateBuildSettings& updateBuildSettings();

} // namespace quorvel
