#pragma once

#include "services/updates/update_types.h"

#include <QByteArray>
#include <QList>

#include <variant>

namespace quorvel {

// The update feed: our own small JSON document, fetched over HTTPS and read as outside
// input.
//   {"format": 1, "items": [{"build": 142, "version": "1.4", "url": "https://…",
//     "length": 48211234, "sha256": "<64 hex digits>", "notes": "https://…",
//     "signature": "<base64 Ed25519 over the manifest>"}]}
namespace updateFeed {

constexpr qsizetype maximumFeedBytes = 256 * 1024;
constexpr qint64 maximumArchiveBytes = qint64(1) << 30;
constexpr qsizetype maximumItems = 500;

struct Rules {
    // Plain HTTP to this computer, for the tests' own server; never set by the product.
    bool loopbackHttpAllowed = false;
};

struct Parsed {
    QList<UpdateItem> items; // the valid ones, in feed order
    int invalidItems = 0; // left out: a wrong type, a bad value, an unsafe address, a repeat
};

// The whole feed, or `feedInvalid` when it is not a feed at all.
std::variant<Parsed, UpdateError> parse(const QByteArray& bytes, const Rules& rules);

// HTTPS anywhere; plain HTTP only to this computer and only under the test rule.
bool isAllowedAddress(const QUrl& url, const Rules& rules);

// The exact bytes that are signed: they bind build, version, length, hash and address
// together, so an old archive cannot be offered under a newer build.
QByteArray manifest(const UpdateItem& item);

// The highest build above `currentBuild`, or none: equal and older builds are never
// offered.
std::optional<UpdateItem> newest(const QList<UpdateItem>& items, qint64 currentBuild);

} // namespace updateFeed

} // namespace quorvel
