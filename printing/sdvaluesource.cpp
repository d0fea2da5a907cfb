// The mail-merge value source seen from texts: names or values of data-source fields and their references.
#include "printing/sdvaluesource.h"

namespace {

constexpr QChar RefOpen(0x00BB);  // »
constexpr QChar RefClose(0x00AB); // «

} // namespace

bool SDEditMode()
{
    const TSDValueSource* source = SDValueSource();
    return source && source->EditMode();
}

bool SDIsPrinting()
{
    const TSDValueSource* source = SDValueSource();
    return source && source->IsPrinting();
}

bool SDShowsNames()
{
    return SDEditMode() && !SDIsPrinting();
}

QString SDGetValue(const QString& VarName)
{
    const TSDValueSource* source = SDValueSource();
    return source ? source->GetValue(VarName) : RefClose + VarName + RefOpen;
}

QString SDGetText(const QString& OrgText)
{
    const TSDValueSource* source = SDValueSource();
    return source ? source->GetText(OrgText) : OrgText;
}

QString TSDValueSource::GetValue(const QString& VarName) const
{
    const QString name = RefClose + VarName + RefOpen;
    if (EditMode() && !IsPrinting())
        return name;
    QString value;
    switch (GetFieldValue(VarName, value)) {
    case sdveNoError:
        return value;
    case sdveFieldError:
        return QString();
    case sdveNoRecord:
        break;
    }
    return name;
}

QString TSDValueSource::GetText(const QString& OrgText) const
{
    if ((EditMode() && !IsPrinting()) || !OrgText.contains(RefOpen))
        return OrgText;
    QString result;
    result.reserve(OrgText.size());
    qsizetype pos = 0;
    while (pos < OrgText.size()) {
        const qsizetype open = OrgText.indexOf(RefOpen, pos);
        const qsizetype close = open < 0 ? -1 : OrgText.indexOf(RefClose, open + 1);
        if (close < 0) {
            result += OrgText.mid(pos);
            break;
        }
        result += OrgText.mid(pos, open - pos);
        QString value;
        const QString name = OrgText.mid(open + 1, close - open - 1);
        const SD_ValueError error = GetFieldValue(name, value);
        // Without a current record the text stays as typed.
        if (error == sdveNoRecord)
            return OrgText;
        if (error == sdveNoError)
            result += value;
        pos = close + 1;
    }
    return result;
}
