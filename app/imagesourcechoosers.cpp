// The choosers the image-source dialog reaches in the main program: picture file, gallery and folder.
#include "app/imagesourcechoosers.h"

#include "app/dlgselectdirectory.h"
#include "app/online/bildergaleriedlg.h"
#include "app/online/onlinesettings.h"
#include "app/openfile/dlgopenfile.h"
#include "editors/imagesource/imagesourceservices.h"
#include "foundation/hashfiles.h"

namespace {

// The program's open window with previews, the online picture gallery (with a service address) and the folder
// chooser.
class TProgramImageSourceChoosers : public TImageSourceServices {
public:
    bool ChoosePictureFile(QString& ShowPath, const QString& DefaultPath, const QString& Title,
                           QString& FileName) override
    {
        return TDlgOpenFile::Execute(bfftImage, ShowPath, DefaultPath, Title, FileName);
    }

    bool ChooseGraphicFile(QString& ShowPath, const QString& DefaultPath, const QString& Title,
                           QString& FileName) override
    {
        return TDlgOpenFile::Execute(bfftGraphic, ShowPath, DefaultPath, Title, FileName);
    }

    bool GalleryAvailable() const override { return OnlineServiceConfigured(); }

    bool ChooseGalleryPicture(QByteArray& Stream, QString& Thema, QString& BildName) override
    {
        return GalerieBildAuswaehlen(Stream, Thema, BildName);
    }

    bool SelectDirectory(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath) override
    {
        return TDlgSelectDirectory::Execute(Info, OldPath, CanCreate, NewPath);
    }
};

} // namespace

void InstallImageSourceChoosers()
{
    static TProgramImageSourceChoosers choosers;
    SetImageSourceServices(&choosers);
}
