#pragma once

#include <QString>

namespace quorvel {

// Whether a text looks like a secret: it holds the armour line of a private key, a line,
// or the value of a name=value line, passes looksLikeSecretToken, or it is too large to
// search (over 2^18 characters). Pure; safe on any thread.
bool looksPrivate(const QString& text);

// Whether one word looks like a password-bearing address or an access token: a known
// token prefix, or a long mixed-case token with digits and enough distinct characters.
bool looksLikeSecretToken(const QString& word);

} // namespace quorvel
