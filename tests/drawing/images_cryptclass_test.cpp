// Tests of the password key and RC4 decryption: RFC 6229 key streams, both key lengths.
#include "drawing/images/cryptclass.h"
#include "drawing/images/md5digest.h"

#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

using fwktest::hex;

namespace {

// Checks the cipher against published key streams, then how a password becomes a key, then a round
// trip through TCryptClass. RC4 XORs its key stream onto the data, so running it over zero bytes
// leaves the bare key stream, which is what KeyStream returns. Rc4Crypt works in place and keeps
// the length.
QByteArray KeyStream(const QByteArray& key, int length)
{
    QByteArray data(length, '\0');
    Rc4Crypt(key, data);
    return data;
}

} // namespace

TEST(CryptClass, Rc4MatchesRfc6229)
{
    struct Case {
        const char* key;
        int offset;
        const char* stream;
    };
    const Case cases[] = {
        {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
        {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
        {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
    };
    // The stream has to be generated from its start: for offset 240 the call produces 256 bytes
    // and mid(240) keeps the last 16.
    for (const Case& c : cases)
        EXPECT_EQ(KeyStream(hex(c.key), c.offset + 16).mid(c.offset).toHex(), QByteArray(c.stream))
            << c.key << " @" << c.offset;
}

TEST(CryptClass, KeyComesFromThePasswordDigest)
{
    const QByteArray digest = Md5Digest(QByteArray("Passwort"));
    EXPECT_EQ(Md5Hex(digest), "3e45af4ca27ea2b03fc6183af40ea112");

    TCryptClass full("Passwort", TRc4KeyLength::Bits128);
    EXPECT_EQ(full.Key(), digest);
    TCryptClass shortKey("Passwort", TRc4KeyLength::Bits40);
    // The short key keeps the first 5 digest bytes and fills the other 11 with zeros, so it is
    // still 16 bytes long.
    EXPECT_EQ(shortKey.Key(), hex("3e45af4ca2 0000000000000000000000"));
    EXPECT_EQ(TCryptClass::DefaultKeyLength, TRc4KeyLength::Bits128);

    // The empty password hashes no bytes.
    EXPECT_EQ(TCryptClass("").Key(), hex("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(CryptClass, DecryptionUndoesEncryptionAndKeepsTheLength)
{
    // 18 characters times 40 give 720 bytes, so the cipher's 8-bit index wraps more than twice.
    const QByteArray plain = QByteArray("Galerie-Container ").repeated(40);
    for (TRc4KeyLength length : {TRc4KeyLength::Bits40, TRc4KeyLength::Bits128}) {
        TCryptClass crypt("geheim", length);
        QByteArray data = plain;
        Rc4Crypt(crypt.Key(), data); // what the producer of a container does
        EXPECT_NE(data, plain);
        QBuffer stream(&data);
        crypt.DecryptMemoryStream(stream);
        EXPECT_EQ(data, plain);
        crypt.DecryptMemoryStream(data); // a second call starts the cipher afresh
        // The call before scrambled the plain text; this one restores it only because both start
        // at the same point of the key stream.
        crypt.DecryptMemoryStream(data);
        EXPECT_EQ(data, plain);
    }
    // The two key lengths give different ciphers.
    EXPECT_NE(KeyStream(TCryptClass("geheim", TRc4KeyLength::Bits40).Key(), 16),
              KeyStream(TCryptClass("geheim", TRc4KeyLength::Bits128).Key(), 16));
}
