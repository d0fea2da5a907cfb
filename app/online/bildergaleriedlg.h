// The chooser of the online picture gallery, its full-size preview window and the entry operation.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class TBildInfo;
class TBilderInfos;
class TBilderThema;
class TPictureView;
class TPreviewLoader;
struct TRect;

// The picture fitted into 80 % of the screen, maximisable; shown only when the picture could be loaded.
class TDlgBilderGalerieVorschau : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgBilderGalerieVorschau(QWidget* Parent = nullptr);
    // The load result code; the window is shown for code 0 only.
    uint8_t Execute(TBildInfo* BildInfo);
    const QImage& Image() const { return FImage; }
    // The client size the picture gets on a screen of ScreenSize.
    static QSize FittedSize(QSize Picture, QSize ScreenSize);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QImage FImage;
};

class TDlgBilderGalerie : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgBilderGalerie(QWidget* Parent = nullptr);
    ~TDlgBilderGalerie() override;

    // The modal chooser over Infos; Thema and BildName preselect and receive the choice.
    bool Execute(TBilderInfos& Infos, QByteArray& BildStream, QString& Thema, QString& BildName);
    void ShowThema(int Row);
    TBildInfo* SelectedBild() const;
    TBilderThema* ShownThema() const;
    // "Laden" and the preview button, as a click runs them.
    void LadenClicked();
    void VorschauClicked();

    QLabel* LbKategorien;
    QListWidget* LBThemen;
    TPictureView* PVBilder;
    QLabel* TxtAktuell;
    QPushButton* BtnVorschau;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHilfe;
    TPreviewLoader* Loader;
    TDlgBilderGalerieVorschau* Vorschau;
    TExtDialog MsgLoadError;
    TExtDialog MsgWrongVers;

private:
    void fillThemen(TBilderInfos& Infos);
    void paintItem(const TRect& OutRect, void* Item, bool Selected);
    void selectItem(void* Item);
    void showLoadResult(uint8_t Code);

    TBilderInfos* FInfos = nullptr;
    int FOldIndex = -1;
    QByteArray FStream;
};

TDlgBilderGalerie* DlgBilderGalerie();
// Frees the chooser and the catalogue, so that the next call starts afresh.
void FreeBilderGalerie();

// Lets the user choose a gallery picture: True with its data, its theme's name and its name. Non-empty Thema and
// BildName preselect. Without a web-service address: False at once.
bool GalerieBildAuswaehlen(QByteArray& BildStream, QString& Thema, QString& BildName);
