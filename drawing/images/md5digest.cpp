// MD5 digests through nettle.
#include "drawing/images/md5digest.h"

#include <nettle/md5.h>

// Empty input skips the update, so data may then be null; the result is still a full 16 bytes, the
// MD5 of no data.
QByteArray Md5Digest(const char* data, qsizetype length)
{
    md5_ctx context;
    md5_init(&context);
    if (length > 0)
        md5_update(&context, size_t(length), reinterpret_cast<const uint8_t*>(data));
    QByteArray digest(MD5_DIGEST_SIZE, '\0');
    md5_digest(&context, MD5_DIGEST_SIZE, reinterpret_cast<uint8_t*>(digest.data()));
    return digest;
}

QByteArray Md5Digest(const QByteArray& data)
{
    return Md5Digest(data.constData(), data.size());
}

// Each byte gives two digits, so 0x0A becomes "0a".
QString Md5Hex(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex());
}
