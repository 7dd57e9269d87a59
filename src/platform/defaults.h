#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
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

    // What reading the file gave: its bytes, that it does not exist, or that it exists
    // but could not be read (a passing error such as too many open files).
    struct FileRead {
        enum class Status { read, absent, failed };
        Status status = Status::absent;
        QByteArray bytes;
    };
    using FileReader = std::function<FileRead(const QString& path)>;
    static FileRead readFile(const QString& path);

    // Loads the file value by value: every value that decodes is kept, one that does not
    // is left out of the reads but written back as it was, and a file with any damage is
    // copied aside before it is first overwritten. Only an absent file starts the store
    // empty; one that exists but cannot be read is read again before each write, and
    // never replaced until it has been read. `reader` is a seam for tests.
    explicit Defaults(QString filePath, FileReader reader = &Defaults::readFile);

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
    // be stored or the file could not be written; the value then holds for this run.
    bool set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void clear();

    // Run, on the writing thread and outside the store's lock, each time a change could not
    // be written to the file: it holds until the process ends but would be gone at the
    // next start. The failure is logged as well.
    void setOnWriteFailure(std::function<void()> action);
    // The keys of stored values; registered ones are not listed.
    QStringList keys() const;

    static Type typeOf(const QVariant& value);

private:
    // Both with the lock held.
    bool tryLoad();
    bool save();
    void reportWriteFailure();

    QString path;
    FileReader reader;
    mutable QMutex mutex;
    QVariantMap values;
    QVariantMap registeredValues;
    // Stored values that did not decode, kept as they were for the file's next write.
    QJsonObject unreadable;
    // The file held something that did not read: a copy goes aside before it is replaced.
    bool copyAsideBeforeWrite = false;
    // The file exists but has not been read yet; changes are kept by key until it is.
    bool loaded = false;
    QSet<QString> changedBeforeLoad;
    bool clearedBeforeLoad = false;
    std::function<void()> writeFailureAction;
};

} // namespace quorvel
