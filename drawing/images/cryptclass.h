// Password key (RC4 from the password's MD5) and in-place decryption of memory streams.
#pragma once

#include <QByteArray>

class QBuffer;

// Key length the password key is cut to. Bits128 takes the whole digest; Bits40 takes its
// first five bytes padded with eleven zero bytes of salt, as the older default provider did.
enum class TRc4KeyLength { Bits40, Bits128 };

// RC4 over the data in place, the cipher started afresh from the key.
void Rc4Crypt(const QByteArray& key, QByteArray& data);

class TCryptClass {
public:
    static constexpr TRc4KeyLength DefaultKeyLength = TRc4KeyLength::Bits128;

    explicit TCryptClass(const QByteArray& password, TRc4KeyLength keyLength = DefaultKeyLength);

    // Each call starts the cipher afresh: the whole content is one final block.
    void DecryptMemoryStream(QByteArray& data) const;
    void DecryptMemoryStream(QBuffer& stream) const;

    // The RC4 key bytes derived from the password (for checks against other implementations).
    const QByteArray& Key() const { return FKey; }

private:
    QByteArray FPassword;
    QByteArray FKey;
};
