// The online tests' fixture: the test server as the configured service, its certificate trusted, dialogs answered,
// and builders of the service's listings, catalogues and containers.
#pragma once

#include "tests/common/https_test_server.h"
#include "tests/app/app_fixtures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace onlinetest {

struct OnlineTest : ::testing::Test {
    TTestHttpsServer server;
    std::unique_ptr<apptest::TAnswerRunner> runner;
    // The central module the choosers make when none exists goes again afterwards.
    bool hadCentralModule = false;

    void SetUp() override;
    void TearDown() override;
    // Points the settings at Address (the server's by default), with a transfer timeout.
    void configure(const QString& Address, int TimeoutMs = 3000);
    // Processes events until Condition holds or TimeoutMs passed.
    static bool waitFor(const std::function<bool()>& Condition, int TimeoutMs = 5000);
    static void savePng(QWidget& Widget, const QString& Name);
};

// A picture as JPEG bytes: a coloured area with a caption.
QByteArray JpegPicture(QColor Color, const QString& Caption, QSize Size = QSize(240, 180));
// The template listing: marker, then per category its name and file names.
QByteArray VorlagenListing(const QString& Marker, const QList<QPair<QString, QStringList>>& Categories);
struct TGalerieBild {
    int Nr;
    int Kb;
};
// The inflated gallery catalogue of one version with themes (name, folder, pictures).
QByteArray GalerieKatalog(const QString& Identifier, int Version,
                          const QList<std::tuple<QString, QString, QList<TGalerieBild>>>& Themen);
QByteArray Deflate(const QByteArray& Plain);
// A layout file's bytes (an A4 card).
QByteArray LayoutBytes();
// A picture as PNG bytes.
QByteArray PngPicture(QColor Color, QSize Size = QSize(64, 64));

// One entry of a ZIP package built with libzip; a link stores Bytes as its target.
struct TZipItem {
    QString Name;
    QByteArray Bytes;
    bool Link = false;
};
QByteArray ZipPackage(const QList<TZipItem>& Items);
// Every file below Folder (hidden ones too), relative to it, sorted.
QStringList FilesBelow(const QString& Folder);
// The service's listing of text files (the texture packages' info files).
QByteArray TextFilesListing(const QStringList& Files);

} // namespace onlinetest
