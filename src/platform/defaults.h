#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace quorvel {

// The application's "user defaults": a typed key-value store in one JSON file, written
// atomically on every change. Each value keeps its type (Bool, integer, double, text,
// data, date, list, dictionary) because the settings' fallbacks depend on the stored
// type. Thread-safe: some readers run off the main thread.
class Defaults {
public:
    enum class Type { none, boolean, integer, real, text, data, date, list, dictionary };

    // Loads the file; a damaged file is set aside and the store starts empty.
    explicit Defaults(QString filePath);

    // The file of a named suite in the configuration folder; the standard suite of the
    // application is "app.quorvel".
    static QString suitePath(const QString& suiteName);
    // The store every part reads and writes: the standard suite, or in a test run the
    // suite "quorvel.tests.app", emptied when opened.
    static std::unique_ptr<Defaults> openApplicationDefaults();

    QString filePath() const { return path; }

    // Values that reads give for keys holding nothing stored; kept for the process only,
    // never written. A later registration of a key replaces the earlier one.
    void registerDefaults(const QVariantMap& registered);

    // Reads see the stored value, else the registered one.
    bool contains(const QString& key) const;
    Type typeOf(const QString& key) const;
    // The value as it is; an invalid variant when absent.
    QVariant object(const QString& key) const;

    // Each gives a value only when one of exactly that type is stored.
    std::optional<bool> boolean(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> real(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;
    std::optional<QVariantList> list(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;

    // Stores a value of one of the types above (other integer types are kept as
    // integers); an invalid variant removes the key. False when the value's type cannot
    // be stored or the file could not be written.
    bool set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void clear();
    // The keys of stored values; registered ones are not listed.
    QStringList keys() const;

    static Type typeOf(const QVariant& value);

private:
    bool save(); // with the lock held

    QString path;
    mutable QMutex mutex;
    QVariantMap values;
    QVariantMap registeredValues;
};

} // namespace quorvel
