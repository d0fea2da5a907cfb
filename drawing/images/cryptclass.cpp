// Password key derivation and RC4 decryption through nettle.
#include "drawing/images/cryptclass.h"

#include "drawing/images/md5digest.h"

#include <QBuffer>

#include <nettle/arcfour.h>

// Both lengths give a 16-byte key: the full MD5 digest, or for 40 bits its first 5 bytes followed
// by 11 zero bytes.
TCryptClass::TCryptClass(const QByteArray& password, TRc4KeyLength keyLength) : FPassword(password)
{
    const QByteArray digest = Md5Digest(password);
    if (keyLength == TRc4KeyLength::Bits40)
        FKey = digest.left(5) + QByteArray(11, '\0');
    else
        FKey = digest;
}

// Works in place. RC4 XORs a key stream onto the data, so the same call encrypts and decrypts, and
// the length stays unchanged.
void Rc4Crypt(const QByteArray& key, QByteArray& data)
{
    if (data.isEmpty())
        return;
    arcfour_ctx context;
    arcfour_set_key(&context, size_t(key.size()), reinterpret_cast<const uint8_t*>(key.constData()));
    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    arcfour_crypt(&context, size_t(data.size()), bytes, bytes);
}

void TCryptClass::DecryptMemoryStream(QByteArray& data) const
{
    Rc4Crypt(FKey, data);
}

// Changes the buffer's own bytes; the read position stays.
void TCryptClass::DecryptMemoryStream(QBuffer& stream) const
{
    DecryptMemoryStream(stream.buffer());
}
