// Fuzz target: any bytes pasted as the formatted text's own clipboard format, then edited, copied and undone.
#include "drawing/fontinfo.h"
#include "drawing/images/extclipboard.h"
#include "foundation/errors.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextpos.h"
#include "tests/fuzz/fuzz_application.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();
    if (size < 2)
        return 0;

    TGPFontInfo info(QStringLiteral("Arial"), 10, 0xFF000000);
    TMyFormText text(&info);
    text.SetText(QStringLiteral("Liebe »Name«, viele Grüße\rzweiter Absatz mit Don¦au"), btjustLeft);
    text.FormatText(400, 1000);
    auto caret = std::make_unique<TMyFormCaretPos>(&text);
    // The first byte places the caret and, now and then, a selection.
    const int para = data[0] & 1;
    caret->SetPosition(para, (data[0] >> 1) % 30);
    caret->UpdateCaret(0, 0, true, false);
    if (data[1] & 1) {
        caret->SetPosition(1 - para, data[1] % 20);
        caret->UpdateCaret(0, 0, true, true);
    }
    ExtClipboard().SetMemoryStream(FormTextClipboardFormat,
                                   QByteArray(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2)));
    try {
        text.SelRange()->PasteFromClipboard();
    } catch (const Exception&) {
        // a clear error is the expected answer to bad input
    }
    // Whatever came in must stay editable: type, copy everything, undo everything.
    caret->ProcessChar(QLatin1Char('x'), true);
    caret->ProcessChar(QChar(8), true);
    caret->SeletcAll();
    (void)text.SelRange()->SelText();
    (void)text.SelRange()->RangeData();
    while (caret->CallUndo()) {
    }
    caret.reset();
    return 0;
}
