// The comparison of the server's texture files with the fill-pattern folder.
#include "fills/textures/texturedownload.h"

#include "foundation/filestuff.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"

#include <QFileInfo>

namespace {

// Works out which textures a server offers that the fill-pattern folder lacks. The server is
// reached through a client registered in one shared pointer, which is not owned here; without one
// the answer is False. The client's file list is filtered in place and ends as names without
// extension.
TTextureServerClient* gClient = nullptr;

// The server's texture folder, kept as character codes rather than as a plain text in the program.
QString ServerTextureFolder()
{
    return CodesToString({116, 101, 120, 116, 117, 114, 101, 110});
}

} // namespace

void SetTextureServerClient(TTextureServerClient* Client)
{
    gClient = Client;
}

TTextureServerClient* TextureServerClient()
{
    return gClient;
}

bool IsSafeTexturePackageName(const QString& Name)
{
    if (Name.isEmpty() || Name.startsWith(QLatin1Char('.')) || Name.contains(QLatin1String("..")))
        return false;
    // The name is appended to the folder path, so it must stay a single file name.
    for (const QChar c : Name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F
            || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool GetMissingTextures(QStringList& List)
{
    if (!gClient)
        return false;
    return GetMissingTextures(*gClient, List);
}

bool GetMissingTextures(TTextureServerClient& Client, QStringList& List)
{
    try {
        if (!Client.GetTextFiles(ServerTextureFolder(), List))
            return false;
        // Runs backwards so that removing an entry does not shift those still to be checked.
        for (qsizetype i = List.size() - 1; i >= 0; --i) {
            // The existence test needs the extension, so it is cut off only afterwards.
            if (!IsSafeTexturePackageName(List.at(i)) || QFileInfo::exists(FillPatternFolder + List.at(i)))
                List.removeAt(i);
            else
                List[i] = ExtractFileNameOnly(List.at(i));
        }
        return !List.isEmpty();
    } catch (...) {
        // List may be half filtered here; use it only after True.
        return false;
    }
}
