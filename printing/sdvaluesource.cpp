// The mail-merge value source seen from texts: names or values of data-source fields and their references.
#include "printing/sdvaluesource.h"

bool SDEditMode()
{
    const TMergeValueSource* source = MergeValueSource();
    return source && source->EditMode();
}

bool SDIsPrinting()
{
    const TMergeValueSource* source = MergeValueSource();
    return source && source->IsPrinting();
}

bool SDShowsNames()
{
    return SDEditMode() && !SDIsPrinting();
}

QString SDGetValue(const QString& VarName)
{
    const TMergeValueSource* source = MergeValueSource();
    return source ? source->GetValue(VarName) : SDRefClose + VarName + SDRefOpen;
}

QString SDGetText(const QString& OrgText)
{
    const TMergeValueSource* source = MergeValueSource();
    return source ? source->GetText(OrgText) : OrgText;
}

QString TMergeValueSource::GetValue(const QString& VarName) const
{
    const QString name = SDRefClose + VarName + SDRefOpen;
    if (EditMode() && !IsPrinting())
        return name;
    QString value;
    switch (GetFieldValue(VarName, value)) {
    case sdveNoError: return value;
    case sdveFieldError: return QString();
    case sdveNoRecord: break;
    }
    return name;
}

namespace {

// A text breaks lines at CR (LF after it is part of the break): a value's line of its own, read from a file
// as a lone LF or CR, becomes such a break.
QString asTextLines(QString Value)
{
    if (!Value.contains(u'\n') && !Value.contains(u'\r'))
        return Value;
    Value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return Value.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

QString TMergeValueSource::GetText(const QString& OrgText) const
{
    if (EditMode() && !IsPrinting())
        return OrgText;
    return ReplaceSDReferences(OrgText, [this](QStringView Name) -> std::optional<QString> {
        QString value;
        switch (GetFieldValue(Name.toString(), value)) {
        case sdveNoError: return value;
        case sdveFieldError: return QString();
        case sdveNoRecord: break;
        }
        // Without a current record the text stays as typed.
        return std::nullopt;
    });
}

QString ReplaceSDReferences(const QString& Text, const std::function<std::optional<QString>(QStringView)>& ValueOf)
{
    if (!Text.contains(SDRefOpen))
        return Text;
    QString result;
    result.reserve(Text.size());
    qsizetype pos = 0;
    while (pos < Text.size()) {
        const qsizetype open = Text.indexOf(SDRefOpen, pos);
        const qsizetype close = open < 0 ? -1 : Text.indexOf(SDRefClose, open + 1);
        if (close < 0) {
            result += QStringView(Text).sliced(pos);
            break;
        }
        result += QStringView(Text).sliced(pos, open - pos);
        const std::optional<QString> value = ValueOf(QStringView(Text).sliced(open + 1, close - open - 1));
        if (!value)
            return Text;
        result += asTextLines(*value);
        pos = close + 1;
    }
    return result;
}
