// The choosers of the main window the picture source reaches: the picture file, the gallery picture and the folder.
#pragma once

#include <QByteArray>
#include <QString>

// app/ installs its implementation at start; tests install a scripted one. Without one the source frame's three
// chooser buttons stay disabled.
class TImageSourceServices {
public:
    virtual ~TImageSourceServices() = default;
    // A picture file: starts in ShowPath (which receives the folder shown at the end), offers DefaultPath; True with
    // the chosen file.
    virtual bool ChoosePictureFile(QString& ShowPath, const QString& DefaultPath, const QString& Title,
                                   QString& FileName) = 0;
    // A graphic (metafile) file, as ChoosePictureFile. Choosers that offer no graphics answer False.
    virtual bool ChooseGraphicFile(QString& ShowPath, const QString& DefaultPath, const QString& Title,
                                   QString& FileName)
    {
        (void)ShowPath, (void)DefaultPath, (void)Title, (void)FileName;
        return false;
    }
    // False when there is no picture gallery to choose from: its button stays disabled.
    virtual bool GalleryAvailable() const = 0;
    // A gallery picture: its bytes, theme and name; True when one was chosen.
    virtual bool ChooseGalleryPicture(QByteArray& Stream, QString& Thema, QString& BildName) = 0;
    // A folder: True with NewPath.
    virtual bool SelectDirectory(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath) = 0;
};

void SetImageSourceServices(TImageSourceServices* Services);
TImageSourceServices* ImageSourceServices();
