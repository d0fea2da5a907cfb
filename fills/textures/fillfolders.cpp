// The fill-folder service: the start-up's loading of textures and structures reaches the fills' lists.
#include "fills/textures/fillfolders.h"

#include "fills/textures/structures.h"
#include "fills/textures/textures.h"
#include "foundation/services.h"

namespace {

class TFillFolders : public TFillFolderService {
public:
    void LoadTextures(const QString& Path, const QStringList& Suffixes) override { ::LoadTextures(Path, Suffixes); }
    void LoadStructures(const QString& Path, const QStringList& Suffixes) override
    {
        Strukturen().Load(Path, Suffixes);
    }
};

TFillFolders gFillFolders;

} // namespace

void InstallFillFolderService()
{
    SetFillFolderService(&gFillFolders);
}

void RemoveFillFolderService()
{
    if (FillFolderService() == &gFillFolders)
        SetFillFolderService(nullptr);
}
