#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

namespace quorvel {

// The keys this process holds down on an X server, written down while it holds them: a
// copy killed in the middle of a paste cannot let go of them itself, and the server keeps
// them pressed (and repeats them) until someone does. The note is a private file, replaced
// whole at each change.
class HeldKeysNote {
public:
    // The note in `folder` (the single-copy folder) for keys held on `display`.
    HeldKeysNote(const QString& folder, QByteArray display);

    // Notes `keys` (X key codes) before they go down; false when the note cannot be written.
    bool write(const QSet<quint8>& keys);
    // Nothing is held any more.
    void clear();
    // The keys a note left behind names for this display; none for a note of another
    // display, a damaged one or none at all.
    QSet<quint8> leftBehind() const;

    QString path() const { return file; }

private:
    QString file;
    QByteArray display;
};

} // namespace quorvel
