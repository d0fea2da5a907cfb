// The chooser of the online card templates and its entry operation.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QList>
#include <QString>

class QBuffer;
class QIODevice;
class QLabel;
class QListWidget;
class QPushButton;
class TPictureView;
class TPreviewLoader;
struct TRect;
class TVorlagenInfo;
class TVorlagenInfos;

class TDlgVorlagen : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgVorlagen(QWidget* Parent = nullptr);
    ~TDlgVorlagen() override;

    // The modal chooser over Infos: True with the chosen template's layout in LayoutStream (at 0) and its name.
    bool Execute(TVorlagenInfos& Infos, const QString& Title, const QString& Kategorien, QBuffer& LayoutStream,
                 QString& LayoutName);
    // Shows the category in row Row of the list (nothing when it is already shown).
    void ShowKategorie(int Row);
    TVorlagenInfo* SelectedVorlage() const;

    QLabel* LbKategorien;
    QListWidget* LBVerzeichnisse;
    TPictureView* PVVorlagen;
    QLabel* TxtAktuell;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHilfe;
    TPreviewLoader* Loader;
    TExtDialog MsgDownloadError;

private:
    void fillKategorien(TVorlagenInfos& Infos);
    void paintItem(const TRect& OutRect, void* Item, bool Selected);
    void selectItem(void* Item);
    void okClicked();

    TVorlagenInfos* FInfos = nullptr;
    int FOldIndex = -1;
    QBuffer* FLayoutStream = nullptr;
    QString FLayoutName;
};

// The program's chooser form, null until its first use.
TDlgVorlagen* DlgVorlagen();
// Frees the chooser form and the template catalogue, so that the next call starts afresh.
void FreeVorlagen();

// Lets the user choose a template; True with its layout in LayoutStream (at 0) and its name in LayoutName. Without
// a web-service address there is nothing to choose: False at once.
bool VorlageAuswaehlen(const QString& Title, const QString& Kategorien, QIODevice* LayoutStream, QString& LayoutName);
