// The choosers the image-source dialog reaches in the main program: picture file, gallery and folder.
#include "app/imagesourcechoosers.h"

#include "editors/imagesource/imagesourceservices.h"
#include "widgets/modaldialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {

// Qt's own file dialog run through the program's modal runner; the picture gallery has no web service here.
class TProgramImageSourceChoosers : public TImageSourceServices {
public:
    explicit TProgramImageSourceChoosers(QWidget* mainWindow) : FMainWindow(mainWindow) {}

    bool ChoosePictureFile(QString& ShowPath, const QString& DefaultPath, const QString& Title, QString& FileName) override
    {
        const QString start = QDir(ShowPath).exists() ? ShowPath : DefaultPath;
        QFileDialog dialog(FMainWindow, Title.isEmpty() ? QStringLiteral("Datei auswählen:") : Title, start,
                           QStringLiteral("Bilddateien (*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.gif)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        FileName = dialog.selectedFiles().first();
        ShowPath = dialog.directory().absolutePath() + QLatin1Char('/');
        return true;
    }

    bool GalleryAvailable() const override { return false; }

    bool ChooseGalleryPicture(QByteArray&, QString&, QString&) override { return false; }

    bool SelectDirectory(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath) override
    {
        // The nearest existing folder of the old one.
        QString start = OldPath;
        while (!start.isEmpty() && !QDir(start).exists())
            start = QFileInfo(QDir::cleanPath(start)).path();
        QFileDialog dialog(FMainWindow, Info, start);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setOption(QFileDialog::ReadOnly, !CanCreate);
        dialog.setFileMode(QFileDialog::Directory);
        if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        NewPath = dialog.selectedFiles().first();
        return true;
    }

private:
    QPointer<QWidget> FMainWindow;
};

} // namespace

void InstallImageSourceChoosers(QWidget* MainWindow)
{
    static TProgramImageSourceChoosers choosers(MainWindow);
    SetImageSourceServices(&choosers);
}
