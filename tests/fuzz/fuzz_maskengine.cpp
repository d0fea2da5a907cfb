// libFuzzer target: the masked field's rules with any mask, settings, text and sequence of keys (UTF-8 input).
#include "widgets/maskengine.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The input: settings byte, type byte, MinLength, MaxLength, then mask, text and keys separated by U+0001.
// Each key is one character: U+0002 Delete, U+0003 Backspace, U+0004 paste the text, U+0005 caret to the next
// character's code, U+0006 select from the caret to the next character's code; any other character is typed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    TMaskEngine engine;
    engine.SetBlanksAllowed(data[0] & 1);
    engine.SetMaxLength(data[2] % 64);
    const QString rest = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const QStringList parts = rest.split(QChar(1));
    const QString mask = parts.value(0);
    const QString text = parts.value(1);
    const QString keys = parts.value(2);
    const auto type = TMyExtMaskType(data[1] % (mtMaske + 1));
    if (data[0] & 2) {
        engine.SetEditMask(mask);
        engine.SetMaskType(type);
    } else {
        engine.SetMaskType(type);
        engine.SetEditMask(mask);
    }
    engine.SetMinLength(data[3] % 64);
    engine.SetText(text);
    (void)engine.Text();

    // The free routines on their own.
    for (int o = -1; o <= mask.size() + 1; ++o)
        (void)MaskCharKind(mask, o);
    for (int p = -1; p <= engine.MaxChars() + 1; ++p)
        (void)IsLiteralPos(mask, p);
    (void)PadMaskLiterals(mask, text, QChar(u'_'));
    (void)MaskFormatText(mask, text, MaskBlankChar(mask));

    TMaskEditState state = engine.PlaceCaret(engine.EditText(), 0);
    const QList<uint> codes = keys.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        switch (codes[i]) {
        case 2: engine.DeleteKey(state, false); break;
        case 3: engine.DeleteKey(state, true); break;
        case 4: engine.Paste(state, text); break;
        case 5:
        case 6:
            if (i + 1 < codes.size()) {
                const int to = int(codes[++i] % 128);
                if (codes[i - 1] == 5) {
                    state = engine.PlaceCaret(state.Text, to);
                } else {
                    state.SelLength =
                        std::clamp(to - state.SelStart, 0, std::max(0, int(state.Text.size()) - state.SelStart));
                }
            }
            break;
        default: engine.TypeChar(state, codes[i]); break;
        }
        if (state.SelStart < 0 || state.SelLength < 0 || state.SelStart + state.SelLength > state.Text.size())
            __builtin_trap();
        (void)engine.AllowedText(state.SelStart);
    }
    engine.SetEditText(state.Text);
    int pos = 0;
    if (!engine.ValidateText(state.Text, pos) && (pos < 0 || pos > state.Text.size() + engine.MaxChars()))
        __builtin_trap();
    (void)engine.IsEmptyText();
    (void)engine.AutoCompleted();
    (void)engine.Text();
    return 0;
}
