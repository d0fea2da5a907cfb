// The panel's text groups: font, effects, text, formatting and dancing characters of forms, shapes and graphic
// text, the rich-text and graphic-text frames, what each event records and how each set binds them.
#include "properties/fieldprops.h"

#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldtextbasis.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/texteffects/fratanzendezeichen.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextformatierung.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldvartext.h"
#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/fraobjmengentext.h"
#include "properties/frames/framekit.h"
#include "texteffects/textinfo.h"

namespace {

// Connects the text frames of the panel with the field being edited. RegisterTextFrames puts a
// factory for each frame into the catalogue together with its event handlers; the Bind methods
// then hand a field's text and style objects to those frames that exist, and UnbindTextFrames
// takes them out again. In the other direction, a frame's change event works on FAktFeld and ends
// in DoChange with the label for that edit. A frame may not have been made yet, so its reference
// is tested before use.
void resetTextChars(TFeldBasis* Feld)
{
    if (Feld)
        Feld->ResetTextChars();
}

} // namespace

// Null before the frame is made and again once it is destroyed, because the member is a QPointer.
// The same goes for the next two getters.
TFraText* TFieldProps::FraText() const
{
    return FFraText;
}

TFraTextInfos* TFieldProps::FraTextInfos() const
{
    return FFraTextInfos;
}

TFraTextFormatierung* TFieldProps::FraTextFormatierung() const
{
    return FFraTextFormatierung;
}

TFraObjMengentext* TFieldProps::FraObjMengentext() const
{
    return FFraObjMengentext;
}

TFraObjGrafikText* TFieldProps::FraObjGrafikText() const
{
    return FFraObjGrafikText;
}

// The factories and handlers capture this and read the members when they run, so this object must
// outlive the frames and must not move.
void TFieldProps::RegisterTextFrames()
{
    // The frames of the text editors have no class name of their own: the catalogue names them.
    // They are sized for the panel here, as the panel's own frames size themselves.
    auto add = [this]<class F>(const char* Name, QPointer<F>& Ref, std::function<void(F*)> Bind) {
        // Sizing follows Bind, so it sees the frame with its handlers and object name in place.
        // Bind is captured by value because the factory runs after this call has returned.
        std::function<void(F*)> bindAndSize = [Bind](F* Frame) {
            Bind(Frame);
            framekit::FixPanelFrameSize(Frame);
        };
        // Ref may be captured by reference only because it names a member of this object, not a
        // local variable.
        FCatalogue.Add(QString::fromLatin1(Name),
                       [this, &Ref, bindAndSize]() -> QWidget* { return MakeFrame<F>(Ref, bindAndSize); });
    };
    add("TFraSchrift", FFraSchrift, std::function<void(TFraSchrift*)>([this](TFraSchrift* F) {
            F->setObjectName(QStringLiteral("FFraSchrift"));
            F->OnChange = [this](QObject*) {
                if (!FAktFeld)
                    return;
                // Text fields and variable text fields are tried in turn for the parent-font flag.
                // Any other field skips it but is still reset and recorded. The flag is written
                // before DoChange, so the field already holds it when the change is recorded.
                if (auto* text = dynamic_cast<TFeldTextBasis*>(FAktFeld))
                    text->SetUseParentFont(FFraSchrift->AktUseParentFont());
                else if (auto* varText = dynamic_cast<TFeldVarText*>(FAktFeld))
                    varText->SetUseParentFont(FFraSchrift->AktUseParentFont());
                FAktFeld->ResetTextChars();
                DoChange(QStringLiteral("(Schrift geändert)"));
            };
        }));
    add("TFraSchriftEffekte", FFraSchriftEffekte,
        std::function<void(TFraSchriftEffekte*)>([this](TFraSchriftEffekte* F) {
            F->OnChange = [this](QObject*) {
                // Accepts a null field, so unlike the font handler this one reaches DoChange even
                // when no field is current.
                resetTextChars(FAktFeld);
                DoChange(QStringLiteral("(Schrifteffekte geändert)"));
            };
            F->OnGetCharCount = [this](QObject*) { return CharCount(); };
        }));
    add("TFraText", FFraText, std::function<void(TFraText*)>([this](TFraText* F) {
            F->OnChange = [this](QObject*) { DoChange(QStringLiteral("(Text geändert)")); };
        }));
    add("TFraTextInfos", FFraTextInfos, std::function<void(TFraTextInfos*)>([this](TFraTextInfos* F) {
            F->OnChange = [this](QObject*) {
                if (!FAktFeld)
                    return;
                FAktFeld->ResetTextChars();
                auto* text = dynamic_cast<TFeldTextBasis*>(FAktFeld);
                // Keeps the memo of the text frame aligned like the field itself. Notes are left
                // out, and so are fields that are no TFeldTextBasis or a panel without the text
                // frame.
                if (FAktFeld->FeldType() != ftNotizen && text && FFraText)
                    FFraText->MmText->SetAlignment(text->TextInfo()->AktHorzAlignment());
                DoChange(QStringLiteral("(Textformatierung geändert)"));
                PostUpdateTextRectAction();
            };
            F->OnGetDisabledText = [this](QWidget*, QWidget*, QString& HintText) { GetDisabledText(HintText); };
            // This frame and the formatting frame both report here; only a graphic text field
            // reacts.
            F->OnTextAusrChanged = [this](QObject*) { UpdateTextAlignment(); };
        }));
    add("TFraTextFormatierung", FFraTextFormatierung,
        std::function<void(TFraTextFormatierung*)>([this](TFraTextFormatierung* F) {
            F->OnChangeFormat = [this](QObject*) {
                if (!FAktFeld)
                    return;
                FAktFeld->ResetTextChars();
                DoChange(QStringLiteral("(Textformatierung geändert)"));
                PostUpdateTextPathAction();
            };
            F->OnTextAusrChanged = [this](QObject*) { UpdateTextAlignment(); };
        }));
    add("TFraTanzendeZeichen", FFraTanzendeZeichen,
        std::function<void(TFraTanzendeZeichen*)>([this](TFraTanzendeZeichen* F) {
            F->OnChangeZeichen = [this](QObject*) { DoChange(QStringLiteral("(\"Tanzende Zeichen\" geändert)")); };
            F->OnGetCharCount = [this](QObject*) { return CharCount(); };
        }));
    RegisterFrame<TFraObjMengentext>(FFraObjMengentext, [this](TFraObjMengentext* F) {
        F->OnTextChanged = [this](QObject*) { DoChange(QStringLiteral("(Text geändert)")); };
        // Set once the frame has been made. Both conditions are checked at each call, so it does
        // nothing while another set is shown or after the frame is gone.
        FRichTextFit = [this] {
            if (FFraObjMengentext && FPropGrp_Aktuell == FPropGrp_MengenText.get())
                FFraObjMengentext->FitEditorWidth();
        };
    });
    RegisterFrame<TFraObjGrafikText>(FFraObjGrafikText, [this](TFraObjGrafikText* F) {
        F->OnGrafikTextChanged = [this](QObject*) { DoChange(QStringLiteral("(Grafiktext geändert)")); };
    });
}

// A null field or one of another type fails the cast and returns early, which leaves the frames
// bound as they were. Call UnbindTextFrames to clear them.
void TFieldProps::BindTextFrames(TFeldBasis* Feld, const QString& Prompt, unsigned Erlaubt)
{
    auto* text = dynamic_cast<TFeldTextBasis*>(Feld);
    if (!text)
        return;
    // The text frame receives the font and text info frames as well, and either can still be null.
    if (FFraText)
        FFraText->SetInfos(text, FFraSchrift, FFraTextInfos, Prompt);
    if (FFraSchrift)
        FFraSchrift->SetInfos(text->DefinedFontInfo(), text->ParentFontInfo(), text->UseParentFont(), text->Text(),
                              QStringLiteral("Objektschrift auswählen:"));
    if (FFraSchriftEffekte)
        FFraSchriftEffekte->SetInfos(text->SchriftInfo());
    if (FFraTextInfos) {
        // The style object goes in first, then the text that belongs to it.
        FFraTextInfos->SetInfos(text->TextInfo(), Erlaubt);
        FFraTextInfos->TextChanged(text->Text());
    }
}

// Has no early return: a field of another type becomes null in the cast and so clears the frame,
// whereas BindGrafikText would leave its frames untouched.
void TFieldProps::BindMengenText(TFeldBasis* Feld)
{
    if (FFraObjMengentext)
        FFraObjMengentext->SetInfos(dynamic_cast<TFeldMengenText*>(Feld));
}

void TFieldProps::BindGrafikText(TFeldBasis* Feld)
{
    auto* grafikText = dynamic_cast<TFeldGrafikText*>(Feld);
    if (!grafikText)
        return;
    if (FFraObjGrafikText)
        FFraObjGrafikText->SetInfos(grafikText, FFraTextFormatierung);
    if (FFraTextFormatierung) {
        FFraTextFormatierung->SetInfos(grafikText->TextInfo());
        FFraTextFormatierung->UpdateTextRichtungen(grafikText->Text);
    }
    if (FFraTanzendeZeichen)
        FFraTanzendeZeichen->SetInfos(grafikText);
}

// Gives each existing frame null in place of its field or style objects, so that none keeps
// pointing into a field that is no longer shown.
void TFieldProps::UnbindTextFrames()
{
    if (FFraText)
        FFraText->SetInfos(nullptr, FFraSchrift, FFraTextInfos, QString());
    if (FFraSchrift)
        FFraSchrift->SetInfos(nullptr, nullptr, false, QString(), QStringLiteral("Objektschrift auswählen:"));
    if (FFraSchriftEffekte)
        FFraSchriftEffekte->SetInfos(nullptr);
    if (FFraTextInfos)
        FFraTextInfos->SetInfos(nullptr, 0);
    if (FFraTextFormatierung)
        FFraTextFormatierung->SetInfos(nullptr);
    // The cast gives the null a definite pointer type, which settles the call if SetInfos accepts
    // several.
    if (FFraTanzendeZeichen)
        FFraTanzendeZeichen->SetInfos(static_cast<TFeldGrafikText*>(nullptr));
    if (FFraObjMengentext)
        FFraObjMengentext->SetInfos(nullptr);
    if (FFraObjGrafikText)
        FFraObjGrafikText->SetInfos(nullptr, FFraTextFormatierung);
}

void TFieldProps::UpdateTextAlignment()
{
    if (FAktFeld && FAktFeld->FeldType() == ftGrafikText && FFraObjGrafikText)
        FFraObjGrafikText->UpdateAlignment();
}

// Makes the formatting frame on demand, where the Bind methods skip a missing one. The name must
// match the one given in RegisterTextFrames.
void TFieldProps::UpdateTextFormatierung(TTextInfo* TextInfo)
{
    if (!FFraTextFormatierung) {
        if (TPropertyGroup* entry = FCatalogue.Find(QStringLiteral("TFraTextFormatierung")))
            entry->CreateFrame(FOwner);
    }
    // Tested again because the catalogue may have no such entry, in which case nothing happens.
    if (FFraTextFormatierung)
        FFraTextFormatierung->SetInfos(TextInfo);
}
