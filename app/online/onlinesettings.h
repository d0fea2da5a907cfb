// The online settings (section "Online" of the options): the service address, the keys and the transfer timeout.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct TOnlineSettings {
    // "https://host[:port]"; empty: the program has no web service and everything online stays off.
    QString Adresse;
    // Password of the gallery's picture containers.
    QString Bildschluessel = QStringLiteral("Qv7-Bildcontainer#5");
    // Passphrase the 512-byte scramble table is made from.
    QString Tabelle = QStringLiteral("Festwerk-Kartendienst 5");
    // Transfer timeout of one request in milliseconds: no data for this long ends it.
    int Zeitlimit = 10000;
    // The whole of one update fetch, all its attempts together, in milliseconds.
    int UpdateFrist = 30000;
};

// The settings in use: read from the options file at first use (defaults without one).
const TOnlineSettings& OnlineSettings();
// Replaces the settings (tests; a changed options file).
void SetOnlineSettings(const TOnlineSettings& Settings);
// True when an https address is set; without it the online entries are greyed out and nothing is requested.
bool OnlineServiceConfigured();
// The host of the address, for the messages.
QString OnlineHost();
// The address without a trailing "/"; empty unless configured.
QString OnlineBaseUrl();
// The scramble table: the first 512 bytes of the ARCFOUR keystream keyed by the MD5 of the passphrase.
QByteArray ScrambleTable();
QByteArray MakeScrambleTable(const QString& Passphrase);

// Certificates trusted besides the system's (the tests' own server), as PEM. Peers are always verified.
void SetOnlineTrustedCertificates(const QList<QByteArray>& Certificates);
const QList<QByteArray>& OnlineTrustedCertificates();
// Counts the changes of settings and certificates: connections made before a change are not reused.
int OnlineSettingsGeneration();
