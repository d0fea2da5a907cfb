// The text frames of form and shape dialogs: every change that moves or restyles the text drops its glyphs.
#include "properties/dialogs/dlgfeldtextbasis.h"

#include "document/fieldbase/feldtextbasis.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextinfos.h"
#include "foundation/systemservices.h"
#include "properties/fieldprops.h"
#include "texteffects/textinfo.h"

namespace {

constexpr int TextFrameHeight = 230;

} // namespace

TDlgFeldTextBasis::TDlgFeldTextBasis(TDlgFeldUnit& Unit, const QString& Name, const QString& Title, int HelpContext,
                                     QWidget* Parent)
    : TDlgFeldBasis(Unit, Name, Title, HelpContext, Parent)
{
    FraText = new TFraText;
    // The pages are as high as their content: the text keeps the room of some ten lines however little sits beside
    // or below it.
    FraText->setMinimumHeight(ScaleToDpi(TextFrameHeight));
    FraSchrift = new TFraSchrift;
    // The dialog owns the effects frame so that its help context follows the frame's tabs.
    FraSchriftEffekte = new TFraSchriftEffekte(this);
    FraTextInfos = new TFraTextInfos;

    FraText->OnChange = [this](QObject*) { Changed(); };
    FraSchrift->OnChange = [this](QObject*) {
        if (TFeldTextBasis* feld = TextFeld()) {
            feld->SetUseParentFont(FraSchrift->AktUseParentFont());
            feld->ResetTextChars();
        }
        Changed();
    };
    FraSchrift->OnChangeInput = [this](QObject*) { Input(); };
    FraSchriftEffekte->OnChange = [this](QObject*) {
        ResetTextChars();
        Changed();
    };
    FraSchriftEffekte->OnChangeInput = [this](QObject*) { Input(); };
    FraSchriftEffekte->OnGetCharCount = [this](QObject*) {
        TFeldTextBasis* feld = TextFeld();
        return PropsCharCount(feld ? feld->Text() : QString());
    };
    FraTextInfos->OnChange = [this](QObject*) {
        TFeldTextBasis* feld = TextFeld();
        if (!feld)
            return;
        feld->ResetTextChars();
        FraText->MmText->SetAlignment(feld->TextInfo()->AktHorzAlignment());
        Changed();
    };
    FraTextInfos->OnChangeInput = [this](QObject*) { Input(); };
}

TFeldTextBasis* TDlgFeldTextBasis::TextFeld() const
{
    return dynamic_cast<TFeldTextBasis*>(FOrgFeld);
}

void TDlgFeldTextBasis::ShowText(const QString& Prompt, const QString& FontTitle, unsigned Erlaubt)
{
    TFeldTextBasis* feld = TextFeld();
    FraText->SetInfos(feld, FraSchrift, FraTextInfos, Prompt);
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->ParentFontInfo(), feld->UseParentFont(), feld->Text(),
                         FontTitle);
    FraSchriftEffekte->SetInfos(feld->SchriftInfo());
    FraTextInfos->SetInfos(feld->TextInfo(), Erlaubt);
    FraTextInfos->TextChanged(feld->GetText(0, false));
}

void TDlgFeldTextBasis::RestoreFeld()
{
    TDlgFeldBasis::RestoreFeld();
    // Outline and text were laid out for the values just undone.
    FOrgFeld->ResetPaths();
    FOrgFeld->ResetTextChars();
}
