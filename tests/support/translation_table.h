#pragma once

#include "model/localized_text.h"

namespace quorvel::test {

// Installs a translation table for one test and restores English after it.
class ScopedTranslations {
public:
    explicit ScopedTranslations(QHash<QString, QString> table) { Translations::install(std::move(table)); }
    ~ScopedTranslations() { Translations::install({}); }
    ScopedTranslations(const ScopedTranslations&) = delete;
    ScopedTranslations& operator=(const ScopedTranslations&) = delete;
};

} // namespace quorvel::test
