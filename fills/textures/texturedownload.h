// Which textures the makers' server offers that the fill-pattern folder lacks, asked through the web-service client.
#pragma once

#include <QString>
#include <QStringList>

// What the texture check needs of the program's web-service client; the main window installs it.
class TTextureServerClient {
public:
    virtual ~TTextureServerClient() = default;
    // Clears Filenames and adds the names of the text files in the server folder DirName; False when the
    // request failed or its answer was not valid (Filenames may then be partly filled).
    virtual bool GetTextFiles(const QString& DirName, QStringList& Filenames) = 0;
};

// Registration: the owner installs its client at start and removes it (nullptr) at the end.
void SetTextureServerClient(TTextureServerClient* Client);
TTextureServerClient* TextureServerClient();

// Fills List with the server's texture files that the fill-pattern folder lacks, each as its name without
// folder and extension; True when some are missing. False without a client, when the server does not
// answer or anything fails.
bool GetMissingTextures(QStringList& List);
// The same through a client of the caller's (a thread's own). Names the server gives that could leave the folder
// or hide in it ("/", "\", "..", a leading dot, control characters) are dropped.
bool GetMissingTextures(TTextureServerClient& Client, QStringList& List);
// True for a package name from the server that names a file right in the fill-pattern folder.
bool IsSafeTexturePackageName(const QString& Name);
