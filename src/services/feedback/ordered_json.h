#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// A JSON text of `text`, quoted and escaped: the quote, the backslash and every control
// character escaped, U+2028 and U+2029 too (they end lines in script), all else as UTF-8.
QByteArray jsonString(const QString& text);

// A compact JSON object whose members keep the order they were added in, for formats that
// fix the order (the JSON classes of the toolkit sort the keys).
class OrderedJsonObject {
public:
    OrderedJsonObject& add(const QString& key, const QString& text);
    QByteArray toJson() const { return members + '}'; }

private:
    QByteArray members = "{";
};

} // namespace quorvel
