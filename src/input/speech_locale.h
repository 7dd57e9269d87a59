#pragma once

#include <QString>

namespace quorvel {

// A language identifier as the speech Parts compare them: "en_US" and "en-US" are the same
// locale, the language is its first subtag and the region the first two-letter or
// three-digit subtag after it ("zh-Hant-TW" has the region TW). Neither is guessed.
class SpeechLocale {
public:
    explicit SpeechLocale(const QString& identifier);

    // BCP-47 form: subtags joined by hyphens.
    QString identifier() const { return bcp47; }
    // Lower case; empty when the identifier is empty.
    QString language() const { return languageCode; }
    // Upper case; empty when there is none.
    QString region() const { return regionCode; }

private:
    QString bcp47;
    QString languageCode;
    QString regionCode;
};

} // namespace quorvel
