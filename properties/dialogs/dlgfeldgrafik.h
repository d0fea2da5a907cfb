// The graphic field's dialog and its twin for the OLE objects of older layouts: the graphic (or object), outline
// and fill, shadow, position and size, snap point.
#pragma once

#include "properties/dialogs/dlgfeldbasis.h"

class TFeldFlaeche;
class TFeldGrafik;
class TFeldObjekt;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjGrafik;
class TFraObjObjekt;
class TFraRahmenFuellung;
class TFraSchatten;

// What both share: pages 1 to 4 and the body of Execute. Shadow and position need an area.
class TDlgFeldGrafikBasis : public TDlgFeldBasis {
    Q_OBJECT
public:
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TDlgFeldGrafikBasis(TDlgFeldUnit& Unit, const QString& Name, const QString& Title, int HelpContext,
                        QWidget* Parent);
    // Pages 1 to 4 after the dialog's own page 0.
    void AddCommonPages(const QString& LageCaption, bool WithImages);
    void BindFeld() override;
    void ShowFeld() override;
    void ResetFeld() override;
    virtual void ShowInfos() = 0;
};

class TDlgFeldGrafik : public TFeldDialogOf<TDlgFeldGrafik, TDlgFeldGrafikBasis> {
    Q_OBJECT
public:
    explicit TDlgFeldGrafik(QWidget* Parent = nullptr);

    // A new field without a graphic chooses its file first, unless the clipboard offers a metafile.
    static bool Execute(TFeldGrafik* FeldGrafik, TPreviewBasis* Preview, int PageIndex);
    static bool Execute(TFeldGrafik* FeldGrafik, TPreviewBasis* Preview, QWidget* ParentDlg);

    TFraObjGrafik* FraObjGrafik;

protected:
    void ShowInfos() override;
    void BeforeModal() override;
};

// Made anew for every call; closes without asking, and its tab menu is never shown.
class TDlgFeldObjekt : public TDlgFeldGrafikBasis {
    Q_OBJECT
public:
    explicit TDlgFeldObjekt(QWidget* Parent = nullptr);

    static bool Execute(TFeldObjekt* FeldObjekt, TPreviewBasis* Preview, int PageIndex);
    static bool Execute(TFeldObjekt* FeldObjekt, TPreviewBasis* Preview, QWidget* ParentDlg);
    static void FillPagesMenu(QMenu* Item);
    static TDlgFeldUnit& UnitState();
    // The instance of the running call (nullptr between calls), and the one made last.
    static TDlgFeldObjekt* Running();
    static TDlgFeldObjekt* LastMade();

    TFraObjObjekt* FraObjObjekt;

protected:
    void ShowInfos() override;
    void RestoreFeld() override;
    bool FormCloseQuery(int Result) override;

private:
    static TDlgFeldObjekt* fresh();
};
