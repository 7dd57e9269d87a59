#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

namespace quorvel {

// Why an item could not be saved into the save folder.
struct SaveFailure {
    enum class Kind {
        nameTaken, // the name and every numbered form of it are taken
        unreadable, // the file to copy cannot be read
        unwritable, // the folder refused the new file
    };
    Kind kind = Kind::unwritable;
    QString name; // the file name the user knows the item by
    QString reason; // the system's words, for unreadable and unwritable

    QString message() const;
    bool operator==(const SaveFailure&) const = default;
};

// One new file (or copied folder) in the save folder.
struct SavedFile {
    QString path;
    QString baseName; // its name without the extension, numbered as it was taken
    bool operator==(const SavedFile&) const = default;
};

using SaveOutcome = std::variant<SavedFile, SaveFailure>;

// Names end at "<base> 999" before the folder counts as full for a base name.
inline constexpr int lastNameNumber = 999;

// Both writers make the item whole in a hidden staging folder beside the target names and
// only then give it the first free name of "<base>.<extension>", "<base> 2.<extension>", …
// without replacing anything, so no one ever sees a half-written file under its name and
// nothing the user had is lost. New files get 0644, copied folders 0755. Base names are
// kept inside the folder (`baseNameInside`); an empty extension adds no point.

// `data` as a new file.
SaveOutcome saveNewFile(const QString& folder, const QString& baseName, const QString& extension,
                        const QByteArray& data);
// A copy of the regular file or folder at `source` (folders with what they hold).
SaveOutcome copyAsNewFile(const QString& folder, const QString& baseName, const QString& extension,
                          const QString& source);

} // namespace quorvel
