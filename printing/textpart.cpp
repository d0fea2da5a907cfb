// Text-part formats: the template scanner and the format block options.
#include "printing/textpart.h"

#include "printing/autotext.h"
#include "printing/printerrors.h"
#include "printing/progfunctions.h"
#include "printing/variables.h"

#include <QList>

namespace {

// The value as code points, so that a surrogate pair stays one character.
QList<char32_t> codePoints(const QString& value)
{
    QList<char32_t> result;
    result.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A surrogate without its partner falls to the other branch and is kept as an entry of its
        // own, so no input is lost.
        if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            result.append(QChar::surrogateToUcs4(c, value[i + 1]));
            ++i;
        } else {
            result.append(c.unicode());
        }
    }
    return result;
}

void appendCodePoint(QString& out, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        out += QChar(QChar::highSurrogate(cp));
        out += QChar(QChar::lowSurrogate(cp));
    } else {
        out += QChar(char16_t(cp));
    }
}

enum TKeepKind { kkDigits, kkLetters, kkUpper, kkLower };

// The tests go by Unicode category, so letters and digits outside ASCII count too.
bool kept(TKeepKind kind, char32_t cp)
{
    switch (kind) {
    case kkDigits: return QChar::isDigit(cp);
    case kkLetters: return QChar::isLetter(cp);
    case kkUpper: return QChar::isUpper(cp);
    case kkLower: return QChar::isLower(cp);
    }
    return false;
}

// Expands a template in one pass: Pos moves through T and the output grows in Result. Each handler
// starts with Pos on its sign (ValueBlock just behind it) and must move Pos on or set Error, or
// Scan would not end. Inserted values go straight to Result and are not scanned again, so a "$"
// inside a variable's value stays plain text.
class TTextPartExpander {
public:
    explicit TTextPartExpander(const QString& text) : T(text), N(int(text.size()))
    {
        // A NUL ends the template like its end.
        const int nul = text.indexOf(QChar());
        if (nul >= 0)
            N = nul;
    }

    // Scans from Pos to the end; stops at the first error.
    void Scan()
    {
        while (Pos < N && !Error) {
            const QChar c = T[Pos];
            if (c == QChar(kTextPartValueMark)) {
                ++Pos;
                ValueBlock();
            } else if (c == QLatin1Char('$')) {
                VariableReference();
            } else if (c == QLatin1Char('@')) {
                FunctionReference();
            } else if (c == QLatin1Char('/')) {
                Escape();
            } else {
                Result += c;
                ++Pos;
            }
        }
    }

    // A value followed, when "{" is next, by its format block.
    void AppendFormatted(const QString& value)
    {
        if (Pos < N && T[Pos] == QLatin1Char('{')) {
            ++Pos;
            Result += ApplyBlock(value);
        } else {
            Result += value;
        }
    }

    // A reference, so the template string must outlive the expander.
    const QString& T;
    // The end of the readable template, which may lie before T.size(); searches in T must compare
    // their hits with it.
    int N;
    int Pos = 0;
    QString Result;
    // Ends Scan but leaves Result as it is, so the text expanded up to the error is still
    // returned.
    bool Error = false;

private:
    void ValueBlock()
    {
        // Up to the next "{" everything is literal, "$", "@" and "/" included. After the mark,
        // "ab12{#}" takes "ab12" as the value and yields "12".
        int end = T.indexOf(QLatin1Char('{'), Pos);
        if (end < 0 || end > N)
            end = N;
        const QString value = T.mid(Pos, end - Pos);
        Pos = end;
        AppendFormatted(value);
    }

    void Escape()
    {
        // "/$" gives "$" and "//" gives a single "/". Before any other character the slash stays,
        // and that character is scanned as usual.
        if (Pos + 1 < N && QStringLiteral("$/@{}").contains(T[Pos + 1])) {
            Result += T[Pos + 1];
            Pos += 2;
        } else {
            Result += QLatin1Char('/');
            ++Pos;
        }
    }

    QString ReadName()
    {
        const int start = Pos;
        while (Pos < N && IsNameChar(T[Pos]))
            ++Pos;
        return T.mid(start, Pos - start);
    }

    void VariableReference()
    {
        // Without a name behind it, the "$" is ordinary text.
        if (Pos + 1 >= N || !IsNameStart(T[Pos + 1])) {
            Result += QLatin1Char('$');
            ++Pos;
            return;
        }
        ++Pos;
        const QString name = ReadName();
        TVarBasis* variable = ProgramVariables().Find(name);
        if (!variable) {
            // "Unbekannter Bezeichner": the reference stays in the text and the expansion ends.
            Result += QLatin1Char('$') + name;
            Error = true;
            return;
        }
        // -1 stands for no digit given; "[2]" makes it 2, while "[x]" is passed over and leaves
        // -1.
        int nachkomma = -1;
        // The "|" only separates the name from name characters that follow, and does not reach the
        // output.
        if (Pos < N && T[Pos] == QLatin1Char('|')) {
            ++Pos;
        } else if (Pos < N && T[Pos] == QLatin1Char('[')) {
            if (Pos + 2 < N && T[Pos + 2] == QLatin1Char(']')) {
                const QChar c = T[Pos + 1];
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    nachkomma = c.unicode() - '0';
                Pos += 3;
            } else {
                Pos = std::min(Pos + 2, N);
            }
        }
        QString value;
        try {
            // The variable is computed anew at each reference, before its text is read.
            variable->UpdateValue(QString());
            value = variable->AsText(nachkomma);
        } catch (const ECalcError&) {
            // A failed calculation adds neither value nor name, unlike an unknown name, which
            // stays visible in the text.
            Error = true;
            return;
        }
        AppendFormatted(value);
    }

    void FunctionReference()
    {
        if (Pos + 1 >= N || !IsNameStart(T[Pos + 1])) {
            Result += QLatin1Char('@');
            ++Pos;
            return;
        }
        ++Pos;
        const QString name = ReadName();
        TProgFunktion* function = ProgramFunctions().Find(name);
        if (!function) {
            // "Unbekannte Funktion": the reference stays in the text and the expansion ends.
            Result += QLatin1Char('@') + name;
            Error = true;
            return;
        }
        // Unlike with variables, a bracket may still follow the "|": "@Week|[+1]" passes "+1" just
        // as "@Week[+1]" does.
        if (Pos < N && T[Pos] == QLatin1Char('|'))
            ++Pos;
        QString params;
        if (Pos < N && T[Pos] == QLatin1Char('[')) {
            const int close = T.indexOf(QLatin1Char(']'), Pos + 1);
            if (close < 0 || close >= N) {
                // An unclosed bracket uses up the rest of the template, and the function runs with
                // empty parameters.
                Pos = N;
            } else {
                params = T.mid(Pos + 1, close - Pos - 1);
                Pos = close + 1;
            }
        }
        function->UpdateValue(params);
        AppendFormatted(function->AsText());
    }

    // Puts the replacement in for every dropped character, not once per run: "A-12" with digits
    // kept and "_" gives "__12". An empty replacement just removes them.
    static QString Keep(const QString& value, TKeepKind kind, const QString& replacement)
    {
        QString out;
        for (char32_t cp : codePoints(value)) {
            if (kept(kind, cp))
                appendCodePoint(out, cp);
            else
                out += replacement;
        }
        return out;
    }

    static QString Remove(const QString& value, const QString& list)
    {
        QString out;
        // Characters above 255 pass untouched, matching the list, which holds none of them. The
        // comparison is case-sensitive.
        for (QChar c : value)
            if (c.unicode() > 255 || !list.contains(c))
                out += c;
        return out;
    }

    // Maps each code point to exactly one other, so the character count stays the same: "ß"
    // remains "ß" in upper case, where QString::toUpper would give "SS".
    static QString ChangeCase(const QString& value, bool upper)
    {
        QString out;
        for (char32_t cp : codePoints(value))
            appendCodePoint(out, upper ? QChar::toUpper(cp) : QChar::toLower(cp));
        return out;
    }

    static QString Reverse(const QString& value)
    {
        const QList<char32_t> points = codePoints(value);
        QString out;
        for (auto it = points.crbegin(); it != points.crend(); ++it)
            appendCodePoint(out, *it);
        return out;
    }

    // The replacement character of a keep option: the code point after the option letter.
    QString ReplacementAt(int at) const
    {
        // A "|" or "}" here means that no replacement was given, so neither can serve as one.
        if (at >= N || T[at] == QLatin1Char('|') || T[at] == QLatin1Char('}'))
            return QString();
        if (T[at].isHighSurrogate() && at + 1 < N && T[at + 1].isLowSurrogate())
            return T.mid(at, 2);
        return QString(T[at]);
    }

    // Applies the options of a block; Pos starts after its "{" and ends after its "}".
    QString ApplyBlock(QString value)
    {
        // Options work in turn on the result of the one before: "{#|~}" makes "12" and then "21"
        // out of "a1b2".
        for (;;) {
            // A block without "}" ends with the template, and the options applied so far count.
            if (Pos >= N)
                return value;
            const QChar c = T[Pos];
            if (c == QLatin1Char('}')) {
                ++Pos;
                return value;
            }
            if (c == QLatin1Char('|')) {
                ++Pos;
                continue;
            }
            switch (c.unicode()) {
            case '#':
                value = Keep(value, kkDigits, ReplacementAt(Pos + 1));
                ++Pos;
                break;
            case '*':
                value = Keep(value, kkLetters, ReplacementAt(Pos + 1));
                ++Pos;
                break;
            case 'B':
                value = Keep(value, kkUpper, ReplacementAt(Pos + 1));
                ++Pos;
                break;
            case 'b':
                value = Keep(value, kkLower, ReplacementAt(Pos + 1));
                ++Pos;
                break;
            case '-': {
                // The list runs to the block's "}", a "|" included; without "}" nothing is removed.
                const int close = T.indexOf(QLatin1Char('}'), Pos + 1);
                if (close < 0 || close >= N) {
                    Pos = N;
                    return value;
                }
                QString list;
                for (QChar l : T.mid(Pos + 1, close - Pos - 1))
                    if (l.unicode() <= 255)
                        list += l;
                // This option closes the block itself, so it can only come last.
                Pos = close + 1;
                return Remove(value, list);
            }
            case 'A':
                value = ChangeCase(value, true);
                ++Pos;
                break;
            case 'a':
                value = ChangeCase(value, false);
                ++Pos;
                break;
            case '~':
                value = Reverse(value);
                ++Pos;
                break;
            case '<':
                // The "<" is passed over before the call, whereas a digit or comma in the default
                // case is left for SelectFromLeft to read.
                ++Pos;
                value = SelectFromRight(value, T, Pos);
                break;
            default:
                if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','))
                    value = SelectFromLeft(value, T, Pos);
                else
                    ++Pos;
                break;
            }
            // Skips what is left of the option, such as its replacement character. So "{#A}" on
            // "x1" gives "A1": the "A" replaces and does not also switch to upper case.
            while (Pos < N && T[Pos] != QLatin1Char('|') && T[Pos] != QLatin1Char('}'))
                ++Pos;
        }
    }
};

} // namespace

// The caller gets no sign of an error, just the text expanded up to it.
QString ExpandTextPart(const QString& templateText)
{
    TTextPartExpander expander(templateText);
    expander.Scan();
    return expander.Result;
}

QString ExpandTextPart(const QString& value, const QString& textPart)
{
    // As in the template, the value block runs on into the text part up to its first "{".
    TTextPartExpander expander(textPart);
    // With value "AB" and text part "12{~}x", the block reverses "AB12" to "21BA" and the scan
    // then adds "x": "21BAx".
    int end = textPart.indexOf(QLatin1Char('{'));
    if (end < 0 || end > expander.N)
        end = expander.N;
    // The part before the block already went into the value, so the scan must start behind it or
    // that text would appear twice.
    expander.Pos = end;
    expander.AppendFormatted(value + textPart.left(end));
    expander.Scan();
    return expander.Result;
}
