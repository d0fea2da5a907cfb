// The paths below the service address and the words of the web-service protocol, shared with the test server.
#pragma once

#include <cstddef>

namespace OnlineWire {

// The length of a word without its terminating zero; the protocol fixes these lengths.
template <std::size_t N>
constexpr std::size_t WordLength(const char (&)[N])
{
    return N - 1;
}

// Script paths below the address.
inline constexpr char ScriptPath[] = "/fwks.php";
inline constexpr char OrderScriptPath[] = "/fwkb.php";
inline constexpr char UploadScriptPath[] = "/fwku.php";
static_assert(WordLength(ScriptPath) == 9 && WordLength(OrderScriptPath) == 9 && WordLength(UploadScriptPath) == 9);

// Commands of the web service: the command word, its parameters and the echo key of a text answer.
inline constexpr char CmdCheck[] = "CHECK";
inline constexpr char CmdDirEntries[] = "DIRLS";
inline constexpr char CmdTextFiles[] = "TXTLS";
inline constexpr char ParamFolder[] = "FOLDER";
inline constexpr char ParamSecond[] = "REC";
inline constexpr char EchoKey[] = "EC";
static_assert(WordLength(CmdCheck) == 5 && WordLength(CmdDirEntries) == 5 && WordLength(CmdTextFiles) == 5);
static_assert(WordLength(ParamFolder) == 6 && WordLength(ParamSecond) == 3 && WordLength(EchoKey) == 2);

// Base paths of the downloads.
inline constexpr char TexturBase[] = "/daten/fwk5/texturen/tex/";
inline constexpr char TexturInfoSuffix[] = ".ti";
inline constexpr char VorlagenBase[] = "/daten/fwk5/vorlagen/vor/";
static_assert(WordLength(TexturBase) == 25 && WordLength(TexturInfoSuffix) == 3 && WordLength(VorlagenBase) == 25);

// The program update: its folder, the version file, the change notes' prefix and the package's name parts.
inline constexpr char UpdateBase[] = "/update/FWK/";
inline constexpr char UpdateVersionFile[] = "FWK.txt";
inline constexpr char UpdateNewsPrefix[] = "FWK-Updates_";
inline constexpr char UpdatePackagePrefix[] = "OrvFestwerk_";
inline constexpr char UpdatePackageSuffix[] = "_amd64.deb";
inline constexpr char UpdateDigestSuffix[] = ".sha256";

// The template listing: its first string.
inline constexpr char VorlagenMarker[] = "FWKVL";
inline constexpr char VorlagenProgIdent[] = "FWK";
static_assert(WordLength(VorlagenMarker) == 5);

// The picture gallery: its location (two parts), the catalogue, the suffixes of previews and containers, and the
// identifiers inside catalogue and container.
inline constexpr char GalerieOrt[] = "/daten/galerie/";
inline constexpr char GalerieOrt2[] = "fwk5bilder/";
inline constexpr char GalerieKatalog[] = "themen.qvk";
inline constexpr char GalerieVorschauSuffix[] = ".jp";
inline constexpr char GalerieBildSuffix[] = ".qv";
inline constexpr char GalerieKatalogId[] = "QVDKATLG";
inline constexpr char GalerieContainerId[] = "QVDB";
static_assert(WordLength(GalerieOrt) == 15 && WordLength(GalerieOrt2) == 11 && WordLength(GalerieKatalog) == 10);
static_assert(WordLength(GalerieVorschauSuffix) == 3 && WordLength(GalerieBildSuffix) == 3);
static_assert(WordLength(GalerieKatalogId) == 8 && WordLength(GalerieContainerId) == 4);

// The order service: its echo key, commands, parameter name and the upload form.
inline constexpr char OrderEchoKey[] = "BE";
inline constexpr char OrderCmdCheckGutschein[] = "GSCHK";
inline constexpr char OrderCmdDeleteGutschein[] = "GSDEL";
inline constexpr char OrderCmdBestellung[] = "ORDER";
inline constexpr char OrderCmdDeleteUpload[] = "UPDEL";
inline constexpr char OrderCmdZipUpload[] = "UPZIP";
inline constexpr char OrderParamFile[] = "DATEINM";
inline constexpr char UploadFieldName[] = "MODUS";
inline constexpr char UploadFieldValue[] = "KARTE";
inline constexpr char UploadFilePart[] = "fwl";
static_assert(WordLength(OrderEchoKey) == 2 && WordLength(OrderParamFile) == 7);
static_assert(WordLength(OrderCmdCheckGutschein) == 5 && WordLength(OrderCmdDeleteGutschein) == 5);
static_assert(WordLength(OrderCmdBestellung) == 5 && WordLength(OrderCmdDeleteUpload) == 5);
static_assert(WordLength(OrderCmdZipUpload) == 5 && WordLength(UploadFieldName) == 5);
static_assert(WordLength(UploadFieldValue) == 5 && WordLength(UploadFilePart) == 3);

// Limits on what the service delivers.
inline constexpr long long MaxVorlageBytes = 64ll << 20;
inline constexpr long long MaxPreviewBytes = 4ll << 20;
inline constexpr long long MaxCatalogueBytes = 16ll << 20;
inline constexpr long long MaxCatalogueInflated = 64ll << 20;
inline constexpr long long MaxContainerBytes = 64ll << 20;
inline constexpr long long MaxTexturPaketBytes = 256ll << 20;
inline constexpr long long MaxUpdatePackageBytes = 512ll << 20;
inline constexpr long long MaxUpdateTextBytes = 1ll << 20;
// Anything else (text answers, listings).
inline constexpr long long MaxAnswerBytes = 16ll << 20;

} // namespace OnlineWire
