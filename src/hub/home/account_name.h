#pragma once

#include <QString>

namespace quorvel {

// The full name in a passwd entry's comment field ("Ada Lovelace,Room 4,,"): its first
// comma-separated part.
QString fullNameFromGecos(const QString& gecos);
// The full name of the account this process runs as; empty when it has none.
QString accountFullName();

// The first word of a full name; empty for a blank name.
QString firstName(const QString& fullName);

} // namespace quorvel
