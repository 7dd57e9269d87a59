#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

namespace quorvel {

// A digest of a text under a salt made at random for each digester: equal texts give
// equal digests, and nothing of the text can be read back from one.
class TextDigester {
public:
    TextDigester();
    QByteArray digest(const QString& text) const;

private:
    QByteArray salt;
};

// The texts taken from a clipboard marked private, for as long as the process runs: the
// places that show or store a text treat one of them as private. Only whether a text is
// among them can be asked, and they are kept as salted digests, so the secrets themselves
// do not stay in memory. The application keeps one; used on the main thread.
class ConcealedTexts {
public:
    void add(const QString& text);
    bool contains(const QString& text) const;

private:
    TextDigester digester;
    QSet<QByteArray> digests;
};

} // namespace quorvel
