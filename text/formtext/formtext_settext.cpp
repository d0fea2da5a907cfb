// Plain text into a formatted text: paragraphs at CR, CR LF or LF, variables between "»" and "«", functions in braces.
#include "text/formtext/formtext.h"

#include <utility>

namespace {

// Reads a plain text into the paragraphs of a text, one character at a time.
class TPlainTextReader {
public:
    TPlainTextReader(TMyFormText* text, TBTJustification justification) : FText(text), FJustification(justification)
    {
        startParagraph();
    }

    void Add(QChar c)
    {
        const char16_t previous = std::exchange(FPrevious, c.unicode());
        // Between the guillemets everything but a guillemet or CR is the name, braces too.
        if (FVariable && c != QChar(MFTGuillemetLeft) && c != QChar(MFTGuillemetRight) && c != QLatin1Char('\r')
            && c != QLatin1Char('\n')) {
            FVariable->SetVarName(FVariable->VarName() + c);
            return;
        }
        switch (c.unicode()) {
        case u'\n':
            // LF after CR belongs to that paragraph end; alone it ends a paragraph as well.
            if (previous == u'\r')
                break;
            [[fallthrough]];
        case u'\r':
            releaseVariable();
            releaseBraces();
            endParagraph();
            startParagraph();
            break;
        case u'{':
            FCollected.clear();
            FInBraces = true;
            break;
        case u'}':
            if (!FInBraces) {
                append(c);
            } else {
                FInBraces = false;
                if (FText->IsFuncText(FCollected)) {
                    auto function = std::make_unique<TMyFormTextFunction>(FParagraph.get(), FPart.get(), FCollected);
                    closePart();
                    FParagraph->PartList().Add(function.release());
                } else {
                    append(QLatin1Char('{') + FCollected + QLatin1Char('}'));
                }
            }
            break;
        case MFTGuillemetRight:
            // A second opener while a name is open: the first one was no variable after all.
            releaseVariable();
            releaseBraces();
            FVariable = std::make_unique<TMyFormTextVariable>(FParagraph.get(), FPart.get(), QString());
            closePart();
            break;
        case MFTGuillemetLeft:
            if (FVariable)
                FParagraph->PartList().Add(FVariable.release());
            else
                append(c);
            break;
        default:
            if (FInBraces)
                FCollected += c;
            else
                append(c);
        }
    }

    void Finish()
    {
        releaseVariable();
        releaseBraces();
        endParagraph();
    }

private:
    void startParagraph()
    {
        FParagraph = std::make_unique<TMyFormTextParagraph>(FText, false);
        FParagraph->SetJustification(FJustification);
        FPart = std::make_unique<TMyFormTextPart>(FParagraph.get(), mfttNone);
    }

    void endParagraph()
    {
        FPart->SetTerminator(mfttParaEnd);
        FParagraph->PartList().Add(FPart.release());
        FText->ParaList().Add(FParagraph.release());
    }

    void append(const QString& s) { FPart->SetText(FPart->Text() + s); }
    void append(QChar c) { FPart->SetText(FPart->Text() + c); }

    // Ends the current part before a variable or function: a trailing blank becomes its terminator;
    // a part with nothing in it is dropped. The next part starts with the same attributes.
    void closePart()
    {
        QString text = FPart->Text();
        if (text.endsWith(QLatin1Char(' '))) {
            text.chop(1);
            FPart->SetText(text, mfttSpace);
        }
        auto next = std::make_unique<TMyFormTextPart>(FParagraph.get(), FPart.get());
        next->SetTerminator(mfttNone);
        if (!FPart->Text().isEmpty() || FPart->Terminator() != mfttNone)
            FParagraph->PartList().Add(FPart.release());
        FPart = std::move(next);
    }

    // An unfinished function text stays literal.
    void releaseBraces()
    {
        if (!FInBraces)
            return;
        append(QLatin1Char('{') + FCollected);
        FInBraces = false;
    }

    // A variable that is not closed before a CR, another opener or the end stays literal text.
    void releaseVariable()
    {
        if (!FVariable)
            return;
        append(QChar(MFTGuillemetRight) + FVariable->VarName());
        FVariable.reset();
    }

    TMyFormText* FText;
    TBTJustification FJustification;
    std::unique_ptr<TMyFormTextParagraph> FParagraph;
    std::unique_ptr<TMyFormTextPart> FPart;
    std::unique_ptr<TMyFormTextVariable> FVariable;
    bool FInBraces = false;
    QString FCollected;
    char16_t FPrevious = 0;
};

} // namespace

void TMyFormText::SetText(const QString& text, TBTJustification justification)
{
    FParagraphs.Clear();
    const qsizetype end = text.indexOf(QChar(0));
    const QString plain = end < 0 ? text : text.left(end);
    if (plain.isEmpty())
        return;
    TPlainTextReader reader(this, justification);
    for (QChar c : plain)
        reader.Add(c);
    reader.Finish();
}
