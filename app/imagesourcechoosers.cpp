// The choosers the image-source dialog reaches in the main program: picture file, gallery and folder.
#include "app/imagesourcechoosers.h"

#include "app/dlgselectdirectory.h"
#include "app/openfile/dlgopenfile.h"
#include "editors/imagesource/imagesourceservices.h"
#include "foundation/hashfiles.h"

namespace {

// The program's open window with previews and its folder chooser; the picture gallery has no web service here.
class TProgramImageSourceChoosers : public TImageSourceServices {
public:
    bool ChoosePictureFile(QString& ShowPath, const QString& DefaultPath, const QString& Title, QString& FileName) override
    {
        return TDlgOpenFile::Execute(bfftImage, ShowPath, DefaultPath, Title, FileName);
    }

    bool GalleryAvailable() const override { return false; }

    bool ChooseGalleryPicture(QByteArray&, QString&, QString&) override { return false; }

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
