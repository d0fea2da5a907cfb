// Helpers of the formatted-text tests: texts built part by part, a compact description, run widths.
#pragma once

#include "drawing/fontinfo.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextfonts.h"

#include "tests/common/test_support.h"

#include <QStringList>

#include <memory>

namespace fttest {

// A paragraph record with every value at its default.
inline const QByteArray ParaDefaults =
    fwktest::hex("09"    // a paragraph follows
                 "02 00" // justification left
                 "05 00000000000000000000 05 00000000000000000000 05 00000000000000000000"
                 "05 00000000000000000000 05 00000000000000000000" // margins, indents 0
                 "02 01"                                           // single spacing
                 "05 0000000000000080FF3F"                         // proportional 1.0
                 "05 00000000000000000000 05 00000000000000000000" // min height, leading 0
                 "02 00");                                         // no back colour

inline std::unique_ptr<TMyFormText> newText(const QString& family = QStringLiteral("Arial"), float size = 10,
                                            TARGB color = 0xFF000000)
{
    TGPFontInfo info(family, size, color);
    return std::make_unique<TMyFormText>(&info);
}

// The first paragraph emptied of its parts, ready for parts added with addPart.
inline TMyFormTextParagraph* emptyPara(TMyFormText& text)
{
    TMyFormTextParagraph* para = text.GetPara(0);
    para->PartList().Clear();
    return para;
}

inline TMyFormTextPart* addPart(TMyFormTextParagraph* para, const QString& s, TMFTTerminator terminator)
{
    auto* part = new TMyFormTextPart(para, terminator);
    part->SetText(s);
    para->PartList().Add(part);
    return part;
}

inline TMyFormTextVariable* addVariable(TMyFormTextParagraph* para, const QString& name)
{
    auto* part = new TMyFormTextVariable(para, nullptr, name);
    para->PartList().Add(part);
    return part;
}

// N none, V var break, H hyphen, h soft hyphen, S space, L linefeed, B hyphen break, C char break,
// R return, P paragraph end.
inline char terminatorCode(TMFTTerminator t)
{
    return "NVHhSLBCRP"[t];
}

// Per paragraph its parts: kind (T, V, F), the text, name or function text in quotes, the terminator
// code; parts split by "|", paragraphs by " / ".
inline QString describe(const TMyFormText& text)
{
    QStringList paras;
    for (int p = 0; p < text.ParaCount(); ++p) {
        QStringList parts;
        const TMyFormTextParagraph* para = text.GetPara(p);
        for (int i = 0; i < para->PartsCount(); ++i) {
            const TMyFormTextPart* part = para->GetPart(i);
            QString s;
            if (auto* v = dynamic_cast<const TMyFormTextVariable*>(part))
                s = QStringLiteral("V'%1'").arg(v->VarName());
            else if (auto* f = dynamic_cast<const TMyFormTextFunction*>(part))
                s = QStringLiteral("F'%1'").arg(f->FuncText());
            else
                s = QStringLiteral("T'%1'").arg(part->Text());
            parts << s + QChar::fromLatin1(terminatorCode(part->Terminator()));
        }
        paras << parts.join(QLatin1Char('|'));
    }
    return paras.join(QStringLiteral(" / "));
}

// The terminator codes of every run of a laid-out paragraph, e.g. "SLP".
inline QString runTerminators(const TMyFormTextParagraph* para)
{
    QString s;
    for (int i = 0; i < para->PartsCount(); ++i)
        for (int k = 0; k < para->GetPart(i)->SubPartsCount(); ++k)
            s += QChar::fromLatin1(terminatorCode(para->GetPart(i)->GetSubPart(k)->Terminator()));
    return s;
}

// Width of a text in a font, each character kerned against the one before.
inline float textWidth(const TMyFormTextFont* font, const QString& s)
{
    float w = 0;
    char16_t last = 0;
    for (QChar c : s) {
        w += font->GlyphWidth(last, c.unicode());
        last = c.unicode();
    }
    return w;
}

} // namespace fttest
