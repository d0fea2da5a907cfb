// The online settings, the scramble table made from its passphrase and the certificates the tests add.
#include "app/online/onlinesettings.h"

#include "drawing/images/cryptclass.h"
#include "foundation/options.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// Holds the process-wide online settings, the extra certificates and the scramble table derived
// from the passphrase. The settings are loaded once on demand and then served from the store until
// they are replaced. Replacing settings or certificates raises one shared counter, by which
// holders of connections notice the change. The table cache does not use that counter but compares
// the passphrase itself.
std::optional<TOnlineSettings>& onlineSettingsStore()
{
    static std::optional<TOnlineSettings> settings;
    return settings;
}

struct TScrambleCache {
    QString Passphrase;
    QByteArray Table;
};

TScrambleCache& scrambleCache()
{
    static TScrambleCache cache;
    return cache;
}

QList<QByteArray>& trustedCertificates()
{
    static QList<QByteArray> certificates;
    return certificates;
}

int& settingsGeneration()
{
    static int generation = 0;
    return generation;
}

} // namespace

int OnlineSettingsGeneration()
{
    return settingsGeneration();
}

const TOnlineSettings& OnlineSettings()
{
    auto& store = onlineSettingsStore();
    if (!store) {
        TOnlineSettings settings;
        // Without an options file the defaults are stored all the same, so the file is not looked
        // for again on later calls.
        if (const TMyMemIniFile* ini = GetProgOptionen().OptFile()) {
            const QString section = QStringLiteral("Online");
            settings.Adresse = ini->ReadString(section, QStringLiteral("Adresse"), settings.Adresse).trimmed();
            settings.Bildschluessel =
                ini->ReadString(section, QStringLiteral("Bildschluessel"), settings.Bildschluessel);
            settings.Tabelle = ini->ReadString(section, QStringLiteral("Tabelle"), settings.Tabelle);
            // Values below 100 ms are raised, so an entry of 0 or -5 becomes 100; a missing entry
            // keeps the default.
            settings.Zeitlimit =
                std::max(100, ini->ReadInteger(section, QStringLiteral("Zeitlimit"), settings.Zeitlimit));
            settings.UpdateFrist =
                std::max(100, ini->ReadInteger(section, QStringLiteral("UpdateFrist"), settings.UpdateFrist));
        }
        store = settings;
    }
    return *store;
}

void SetOnlineSettings(const TOnlineSettings& Settings)
{
    // Stored as given, without the trimming and lower limits applied on reading from the file.
    onlineSettingsStore() = Settings;
    ++settingsGeneration();
}

QString OnlineBaseUrl()
{
    QString address = OnlineSettings().Adresse.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return address;
}

bool OnlineServiceConfigured()
{
    return !OnlineBaseUrl().isEmpty();
}

QString OnlineHost()
{
    return QUrl(OnlineSettings().Adresse.trimmed()).host();
}

QByteArray MakeScrambleTable(const QString& Passphrase)
{
    const QByteArray key = QCryptographicHash::hash(Passphrase.toUtf8(), QCryptographicHash::Md5);
    // The buffer must start as zeros: XORing the keystream onto them leaves the keystream itself
    // as the table.
    QByteArray table(512, '\0');
    Rc4Crypt(key, table);
    return table;
}

QByteArray ScrambleTable()
{
    // Clients of other threads scramble too.
    static QMutex lock;
    const QMutexLocker locker(&lock);
    TScrambleCache& cache = scrambleCache();
    const QString& passphrase = OnlineSettings().Tabelle;
    // The test for an empty table forces the first build even when the passphrase is empty and so
    // equals the cache's initial one.
    if (cache.Table.isEmpty() || cache.Passphrase != passphrase) {
        cache.Passphrase = passphrase;
        cache.Table = MakeScrambleTable(passphrase);
    }
    // Returned by value, so a later rebuild for another passphrase does not change a table a
    // caller still holds.
    return cache.Table;
}

void SetOnlineTrustedCertificates(const QList<QByteArray>& Certificates)
{
    trustedCertificates() = Certificates;
    ++settingsGeneration();
}

const QList<QByteArray>& OnlineTrustedCertificates()
{
    return trustedCertificates();
}
