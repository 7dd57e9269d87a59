#include "services/updates/update_signature.h"

#include <QRegularExpression>
#include <QString>

#include <openssl/evp.h>

#include <memory>

namespace quorvel {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool verifyOne(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()),
        size_t(publicKey.size())));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size())) == 1;
}

} // namespace

bool verifyUpdateSignature(const QList<QByteArray>& publicKeys, const QByteArray& message, const QByteArray& signature)
{
    if (signature.size() != 64)
        return false;
    for (const auto& key : publicKeys) {
        if (key.size() == 32 && verifyOne(key, message, signature))
            return true;
    }
    return false;
}

QList<QByteArray> parseUpdatePublicKeys(const QString& setting)
{
    QList<QByteArray> keys;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (const QString& text : setting.split(separators, Qt::SkipEmptyParts)) {
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && decoded.decoded.size() == 32)
            keys.append(decoded.decoded);
    }
    return keys;
}

} // namespace quorvel
