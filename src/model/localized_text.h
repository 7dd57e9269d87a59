#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace quorvel {

// The translations of the running language: English text (the key) to translated text.
// English needs none; an untranslated key shows as itself.
class Translations {
public:
    static void install(QHash<QString, QString> table);
    // Reads ":/translations/<language>.json" ({"English": "translated", …}) for the
    // first of the locale's UI languages that has one; installs an empty table otherwise.
    static void installForLocale(const QLocale& locale);
    // The translation of `key`, or `key` itself when there is none.
    static QString lookup(const QString& key);
};

// One argument of a format text: "%@" takes its text, "%d" its integer.
using FormatArgument = QVariant;

QString localizedText(const QString& key);
QString localizedFormat(const QString& key, std::initializer_list<FormatArgument> arguments);
// Without the one-letter-word rule, for file names.
QString localizedFormatPlain(const QString& key, std::initializer_list<FormatArgument> arguments);
QString localizedPlural(qint64 count, const QString& one, const QString& other);
QString localizedNameForm(const QString& key);
QString bindOneLetterWords(const QString& text);

// Fills "%@", "%d" (also "%ld", "%lld", "%u"), "%f" with an optional precision ("%.1f"),
// positional forms ("%2$@") and "%%". The locale, when given, sets the decimal point.
// A translated text is never handed to printf.
QString formatText(const QString& format, const QList<FormatArgument>& arguments, const QLocale* locale = nullptr);

} // namespace quorvel
