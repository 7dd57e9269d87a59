#pragma once

#include <QList>
#include <QString>

namespace quorvel {

// A run of UTF-16 units of a text.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    bool operator==(const TextRange&) const = default;
};

// The private details in one recognised line: e-mail addresses, card numbers that pass the
// Luhn check, IBANs that pass their check number, and words that look like secrets. Sorted,
// with overlapping or touching ranges merged. Pure; any thread.
QList<TextRange> findPrivateRanges(const QString& line);

// The ranges sorted by start, those that overlap or touch joined into one.
QList<TextRange> mergeRanges(QList<TextRange> ranges);

// The Luhn check of a card number's digits.
bool luhnValid(const QString& digits);

// The mod-97 check of an IBAN; spaces are ignored, letters may be of either case.
bool ibanValid(const QString& text);

} // namespace quorvel
