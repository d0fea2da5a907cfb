// Editing a curved text's path on the card: the main window as the host of the text-path tool window, the mode that
// routes the mouse to the field's path, and the lock that keeps the other commands away meanwhile.
#include "app/frmmain.h"

#include "app/frmfeldinspektor.h"
#include "app/fwkfieldprops.h"
#include "app/fwkpainter.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldtextbasis.h"
#include "editors/frmedittextpath.h"
#include "fields/text/feldgrafiktext.h"
#include "printui/layoutwindow.h"
#include "widgets/speedbuttons.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The text info whose path the field draws its text along; nil for fields without one.
TTextInfo* textPathInfo(TFeldBasis* Feld)
{
    if (auto* grafikText = dynamic_cast<TFeldGrafikText*>(Feld))
        return grafikText->TextInfo();
    if (auto* text = dynamic_cast<TFeldTextBasis*>(Feld))
        return text->TextInfo();
    return nullptr;
}

} // namespace

class TMainTextPathHost : public TEditTextPathHost {
public:
    explicit TMainTextPathHost(TFrmMain* Form) : FForm(Form) { SetEditTextPathHost(this); }
    ~TMainTextPathHost() override
    {
        if (EditTextPathHost() == this)
            SetEditTextPathHost(nullptr);
    }
    QWidget* MainForm() const override { return FForm; }
    QPoint ClientToScreen(QPoint ClientPoint) const override { return FForm->mapToGlobal(ClientPoint); }
    void InvalidatePreview() override
    {
        if (AktFeld)
            AktFeld->ResetTextChars();
        FForm->LayoutUpdate();
    }
    void UpdatePathCursor() override { FForm->UpdateTextPathCursor(); }
    void UpdateTextFormatierung(TTextInfo*) override { FWKFieldProps().UpdateProps(); }

private:
    TFrmMain* FForm;
};

void TFrmMain::createTextPathEditing()
{
    FTextPathHost = std::make_shared<TMainTextPathHost>(this);
    Action(QStringLiteral("AcEditTextPath"))->setCheckable(true);
    Action(QStringLiteral("AcEditTextPath"))->setStatusTip(QStringLiteral("Pfad des gebogenen Textes\nbearbeiten"));
    wire(QStringLiteral("AcEditTextPath"), [this] { AcEditTextPathExecute(); });
    enable(QStringLiteral("AcEditTextPath"), false);
}

void TFrmMain::startTextPathEditing(bool On)
{
    TTextInfo* info = On && AktFeld ? textPathInfo(AktFeld) : nullptr;
    EditTextPathAktiv = info != nullptr;
    Action(QStringLiteral("AcEditTextPath"))->setChecked(EditTextPathAktiv);
    FPainter->ClearEditBGBitmap();
    if (EditTextPathAktiv) {
        LockForTextEdit(true);
        TFrmEditTextPath* form = TFrmEditTextPath::Instance();
        // Connected once: the window is the program's one and outlives a single mode.
        if (!FTextPathFormConnected) {
            connect(form, &TFrmEditTextPath::OnHide, this, [this] { TextPathEditorClosed(); });
            FTextPathFormConnected = true;
        }
        form->ShowForm(info);
    }
    LayoutUpdate();
}

void TFrmMain::TextPathEditorClosed()
{
    Action(QStringLiteral("AcEditTextPath"))->setChecked(false);
    EditTextPathAktiv = false;
    LockForTextEdit(false);
    FPainter->ClearEditBGBitmap();
    if (AktFeld)
        AktFeld->ResetTextChars();
    LayoutUpdate();
}

void TFrmMain::textPathMouseDown(const TGPPointF& Point)
{
    // A point taken (or added, or deleted) ends the mode that did it; a miss ends the delete mode.
    TFrmEditTextPath* form = TFrmEditTextPath::Instance();
    if (AktFeld->EditTextPathMouseDown(Point, form->AddMode(), form->DelMode())) {
        form->PointEdited();
        setScreenCursor(CR_MoveCtrlPtr);
    } else {
        form->BtnPointDel->SetDown(false);
        form->UpdatePathTypeCaptions();
    }
}

int TFrmMain::textPathCursor(const TGPPointF& Point) const
{
    const TFrmEditTextPath* form = TFrmEditTextPath::Instance();
    return AktFeld->EditTextPathMouseMove(Point, form->AddMode(), form->DelMode());
}

void TFrmMain::UpdateTextPathCursor()
{
    if (EditTextPathAktiv && AktFeld)
        setScreenCursor(textPathCursor(TGPPointF{float(FLastMouseX), float(FLastMouseY)}));
}

void TFrmMain::LockForTextEdit(bool Lock)
{
    if (Lock == FTextEditLocked)
        return;
    FTextEditLocked = Lock;
    // The commands' shortcuts work without their menus: a delete or an undo would take the field being edited.
    if (Lock) {
        FEnabledBeforeLock.clear();
        for (QAction* action : std::as_const(FActions))
            if (action->isEnabled()) {
                FEnabledBeforeLock.append(action);
                action->setEnabled(false);
            }
    } else {
        for (QAction* action : std::as_const(FEnabledBeforeLock))
            action->setEnabled(true);
        FEnabledBeforeLock.clear();
        CheckItems();
    }
    menuBar()->setEnabled(!Lock);
    for (QWidget* widget : {static_cast<QWidget*>(FTBLayout), FGBObjekte, FGBPosition, FGBAusrichten,
                            static_cast<QWidget*>(FFeldInspektor)})
        if (widget)
            widget->setEnabled(!Lock);
}
