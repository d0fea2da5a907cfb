// The formatted text: construction, copies, plain-text export, default font and colour, requests and the stream.
#include "text/formtext/formtext.h"

#include "drawing/fontinfo.h"
#include "foundation/filer.h"
#include "platform/gdiplus/font.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextfonts.h"
#include "text/formtext/formtextundo.h"

// Holds a formatted text as paragraphs plus a default font and colour, and copies it, exports it
// as plain text and streams it. An editor works on a copy: SetOrgFormText pulls the master's
// contents in through Assign, and UpdateOrgFormText pushes them back the same way. Variables and
// functions get their values from the owner's handlers, asked through the request methods. The
// selection object is created with the text and reaches the caret, whose undo steps are tied to
// the current paragraphs.
TMyFormText::TMyFormText() : FSelRange(std::make_unique<TMyFormEditRange>(this)) {}

TMyFormText::TMyFormText(const TGPFontInfo* fontInfo)
    : FDefaultFont(FormTextFonts().GetFont(fontInfo)), FDefaultColor(fontInfo->Color()),
      FSelRange(std::make_unique<TMyFormEditRange>(this))
{
    FParagraphs.Add(new TMyFormTextParagraph(this, true));
}

TMyFormText::TMyFormText(const QString& fontName, float fontSize, bool bold, bool italic)
    : FDefaultFont(FormTextFonts().GetFont(fontName, fontSize, bold, italic)),
      FSelRange(std::make_unique<TMyFormEditRange>(this))
{
    FParagraphs.Add(new TMyFormTextParagraph(this, true));
}

TMyFormText::TMyFormText(const TGPFont* font)
    : TMyFormText(font->Family().FamilyName(), font->GetSize(), (font->GetStyle() & FontStyleBold) != 0,
                  (font->GetStyle() & FontStyleItalic) != 0)
{
}

// Defined here because the header only forward-declares TMyFormEditRange, and the unique_ptr needs
// the complete type to delete it.
TMyFormText::~TMyFormText() = default;

void TMyFormText::Assign(const TMyFormText* source)
{
    // Assigning a text to itself must stop here: Clear below would empty the very list the loop
    // copies from.
    if (!source || source == this)
        return;
    FDefaultFont = source->FDefaultFont;
    FDefaultColor = source->FDefaultColor;
    FParagraphs.Clear();
    // Each clone is made with this text as its owner, then released into the paragraph list.
    for (int i = 0; i < source->ParaCount(); ++i)
        FParagraphs.Add(TMyFormTextParagraph::Clone(this, source->GetPara(i)).release());
}

QString TMyFormText::AsString() const
{
    QString result;
    // No separator is added between paragraphs; any line break comes from the paragraph's own
    // text.
    for (int i = 0; i < ParaCount(); ++i)
        result += GetPara(i)->AsString();
    return result;
}

QString TMyFormText::FirstLineText() const
{
    if (ParaCount() == 0)
        return QString();
    const QString text = GetPara(0)->AsString();
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    // For "AB\rCD" the CR is at index 2, so left(2) gives "AB".
    return cr < 0 ? text : text.left(cr);
}

QString TMyFormText::FirstLineShown(bool showVarValues)
{
    if (ParaCount() == 0)
        return QString();
    QString text;
    const TMyFormTextParagraph* para = GetPara(0);
    for (int i = 0; i < para->PartsCount(); ++i) {
        const TMyFormTextPart* part = para->GetPart(i);
        // With showVarValues off, a variable fails this test and the next one and ends in the last
        // branch with its own text. Functions are asked for their value either way.
        if (const auto* variable = dynamic_cast<const TMyFormTextVariable*>(part); variable && showVarValues)
            text += VarRequest(variable->VarName());
        else if (const auto* function = dynamic_cast<const TMyFormTextFunction*>(part))
            text += FuncRequest(function->FuncText());
        else
            text += part->AsString();
    }
    // The cut comes after the values are filled in, so a CR inside a value ends the line too.
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    return cr < 0 ? text : text.left(cr);
}

bool TMyFormText::IsEmpty() const
{
    // A text without any paragraph answers False here, not True.
    if (ParaCount() != 1)
        return false;
    // Blanks and control characters do not show. Part by part: a long text is not copied for it.
    const TMyFormTextParagraph* para = GetPara(0);
    for (int i = 0; i < para->PartsCount(); ++i)
        for (QChar c : para->GetPart(i)->AsString())
            if (c.unicode() > u' ')
                return false;
    return true;
}

void TMyFormText::SetDefaultFont(TMyFormTextFont* value)
{
    // Setting the same font again leaves a colour chosen through SetDefaultColor alone.
    if (value == FDefaultFont)
        return;
    FDefaultFont = value;
    // Without a font the previous colour stays.
    if (value)
        FDefaultColor = value->FontInfo()->Color();
}

void TMyFormText::ChangeDefaultFont(const TGPFontInfo* fontInfo)
{
    // Unlike SetDefaultFont there is no early exit: the colour is taken over even when the font
    // stays the same.
    FDefaultFont = FormTextFonts().GetFont(fontInfo);
    FDefaultColor = fontInfo->Color();
}

QString TMyFormText::DefaultFontName() const
{
    return FDefaultFont ? FDefaultFont->Fontname() : QStringLiteral("Arial");
}

float TMyFormText::DefaultFontSize() const
{
    return FDefaultFont ? FDefaultFont->FontSize() : 10.0f;
}

bool TMyFormText::DefaultBold() const
{
    return FDefaultFont && FDefaultFont->Bold();
}

bool TMyFormText::DefaultItalic() const
{
    return FDefaultFont && FDefaultFont->Italic();
}

void TMyFormText::SetOrgFormText(TMyFormText* orgFormText)
{
    FOrgFormText = orgFormText;
    // Runs before the caret is touched, so that position (0, 0) refers to the new paragraphs. With
    // a null master Assign changes nothing, but undo steps and selection are still reset.
    Assign(orgFormText);
    // Steps name paragraphs and parts of the contents they were recorded for: none may be restored
    // into other contents.
    TMyFormCaretPos* caret = FSelRange->CaretPos();
    if (caret) {
        caret->UndoStack()->Clear();
        caret->SetPosition(0, 0);
        caret->SetUpdateMode(true);
        caret->SetCaretWidth(-1);
        FSelRange->SetStartPos(caret);
    } else {
        // Without a caret, a temporary position made from this text alone serves as the start.
        TMyFormTextPos start(this);
        FSelRange->SetStartPos(&start);
    }
}

bool TMyFormText::HasSelRange() const
{
    return !FSelRange->IsEmpty();
}

void TMyFormText::SetStartPos(TMyFormCaretPos* caretPos)
{
    FSelRange->SetStartPos(caretPos);
}

void TMyFormText::SetEndPos(TMyFormCaretPos* caretPos)
{
    FSelRange->SetEndPos(caretPos);
}

void TMyFormText::UpdateOrgFormText()
{
    if (FOrgFormText)
        FOrgFormText->Assign(this);
}

QString TMyFormText::VarRequest(const QString& varName)
{
    QString varText;
    if (OnVarRequest)
        OnVarRequest(this, varName, varText);
    return varText;
}

QString TMyFormText::FuncRequest(const QString& funcText)
{
    QString funcValue;
    if (OnFuncRequest)
        OnFuncRequest(this, funcText, funcValue);
    return funcValue;
}

bool TMyFormText::IsFuncText(const QString& funcText)
{
    bool isFuncText = false;
    if (OnFuncTextOK)
        OnFuncTextOK(this, funcText, isFuncText);
    return isFuncText;
}

bool TMyFormText::Read(TReader& reader)
{
    // Cleared before the version check, so a refused newer stream leaves the text without
    // paragraphs.
    FParagraphs.Clear();
    try {
        // The version goes to the paragraph reader as an argument: undo and paste read paragraphs too,
        // and must not depend on what the last text read left behind.
        const int version = reader.ReadInteger();
        if (version > FormTextStreamVersion)
            return false;
        // A True precedes each paragraph and a False ends the list. A constructor that throws
        // never reaches Add, so no half-read paragraph gets into the list.
        while (reader.ReadBoolean())
            FParagraphs.Add(new TMyFormTextParagraph(this, reader, version));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TMyFormText::Write(TWriter& writer) const
{
    writer.WriteInteger(int32_t(FormTextStreamVersion));
    // The True that Read expects before each paragraph has to come from the paragraph's own Write;
    // two paragraphs give version, True and record, True and record, False.
    for (int i = 0; i < ParaCount(); ++i)
        GetPara(i)->Write(writer);
    writer.WriteBoolean(false);
}
