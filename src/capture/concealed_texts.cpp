#include "capture/concealed_texts.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace quorvel {

TextDigester::TextDigester()
{
    std::array<quint32, 8> randomWords{};
    QRandomGenerator::system()->fillRange(randomWords.data(), randomWords.size());
    salt = QByteArray(reinterpret_cast<const char*>(randomWords.data()), qsizetype(sizeof randomWords));
}

QByteArray TextDigester::digest(const QString& text) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(text.toUtf8());
    return hash.result();
}

void ConcealedTexts::add(const QString& text)
{
    digests.insert(digester.digest(text));
}

bool ConcealedTexts::contains(const QString& text) const
{
    return digests.contains(digester.digest(text));
}

} // namespace quorvel
