#pragma once

#include <QByteArray>
#include <QList>

namespace quorvel {

// Whether `signature` is a valid Ed25519 signature of `message` under one of the raw
// 32-byte public keys (several, so a key can be rotated).
bool verifyUpdateSignature(const QList<QByteArray>& publicKeys, const QByteArray& message, const QByteArray& signature);

// The keys of a build setting: base64 texts of raw 32-byte keys, separated by commas,
// semicolons or white space; anything else is left out.
QList<QByteArray> parseUpdatePublicKeys(const QString& setting);

} // namespace quorvel
