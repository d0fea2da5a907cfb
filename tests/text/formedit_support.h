// Helpers of the formatted-text editing tests: a text with its caret, positions and selections by offset.
#pragma once

#include "tests/text/formtext_support.h"

#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextpos.h"
#include "text/formtext/formtextundo.h"

#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace fttest {

// A text in Arial 10 with its caret, laid out in edit mode into a width (tenths of a millimetre).
struct TEditor {
    std::unique_ptr<TMyFormText> Text;
    std::unique_ptr<TMyFormCaretPos> Caret;

    explicit TEditor(const QString& plain = QString(), float width = 3000) : Text(newText())
    {
        if (!plain.isEmpty())
            Text->SetText(plain, btjustLeft);
        Caret = std::make_unique<TMyFormCaretPos>(Text.get());
        format(width);
    }
    ~TEditor() { Caret.reset(); } // the caret goes before its text

    void format(float width)
    {
        Text->FormatText(width, 1000);
        Caret->UpdateCaret(0, 0, true, false);
    }
    TMyFormTextParagraph* para(int index = 0) const { return Text->GetPara(index); }
    TMyFormEditRange* range() const { return Text->SelRange(); }
    TMFTUndoStack* undo() const { return Caret->UndoStack(); }

    // The caret to a place; the selection collapses onto it.
    void at(int paraIdx, int offset)
    {
        Caret->SetPosition(paraIdx, offset);
        Caret->SetCaretWidth(-1);
        Caret->UpdateCaret(0, 0, true, false);
    }
    // A selection from the first place to the second, made as a Shift move.
    void select(int paraFrom, int offsetFrom, int paraTo, int offsetTo)
    {
        at(paraFrom, offsetFrom);
        Caret->SetPosition(paraTo, offsetTo);
        Caret->SetCaretWidth(-1);
        Caret->UpdateCaret(0, 0, true, true);
    }
    // Paragraph and offset of the caret, as "p:o".
    QString where() const { return QStringLiteral("%1:%2").arg(Caret->ParaIdx()).arg(Caret->Offset()); }
    // The plain text, paragraphs separated by "/".
    QString plain() const
    {
        QStringList paras;
        for (int i = 0; i < Text->ParaCount(); ++i)
            paras << para(i)->AsString().chopped(2);
        return paras.join(QLatin1Char('/'));
    }
    void type(const QString& s)
    {
        for (QChar ch : s)
            Caret->ProcessChar(ch, true);
    }
};

// The width of a run as laid out.
inline float runWidth(const TMyFormTextParagraph* para, int part, int run)
{
    return para->GetPart(part)->GetSubPart(run)->SubPartWidth();
}

} // namespace fttest
