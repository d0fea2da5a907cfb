// What variables and text fields read of the mail-merge data source: the printing flag, the edit mode and field
// values of the current record.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

// The marks of a data-field reference in a text: »Name«.
inline constexpr QChar SDRefOpen(0x00BB);
inline constexpr QChar SDRefClose(0x00AB);

// Result of a field lookup by name.
enum SD_ValueError : uint8_t { sdveNoError, sdveFieldError, sdveNoRecord };

// Implemented by the mail-merge data source; variables reach it through the program-wide pointer below.
class TMergeValueSource {
public:
    virtual ~TMergeValueSource() = default;
    // A print run is under way: queries show their answers, not their placeholders.
    virtual bool IsPrinting() const = 0;
    // The shown value of a field in the current filtered record.
    virtual SD_ValueError GetFieldValue(const QString& name, QString& value) const = 0;
    // The mail-merge edit mode: texts show their references by name. Sources without one never are in it.
    virtual bool EditMode() const { return false; }
    // What a variable text shows for a data-source field: its name as «Name» while names show or no record is
    // current, else the field's value (empty for an unknown field).
    virtual QString GetValue(const QString& Name) const;
    // What a text field shows of its text: unchanged while names show or no record is current, else every
    // reference »Name« replaced by that field's value; an unclosed "»" and the rest after it stay as typed.
    virtual QString GetText(const QString& Text) const;
};

// The source variables read; none until the mail merge registers itself (then: not printing, no record).
TMergeValueSource* MergeValueSource();
void SetMergeValueSource(TMergeValueSource* source);

// The edit mode of the registered source (False without one).
bool SDEditMode();
// A print run is under way (False without a source).
bool SDIsPrinting();
// The names show instead of the values: in the edit mode outside printing.
bool SDShowsNames();
// GetValue of the registered source; "«" + name + "»" without one.
QString SDGetValue(const QString& VarName);
// GetText of the registered source; the text unchanged without one.
QString SDGetText(const QString& OrgText);

// The text with every reference »Name« replaced by ValueOf(Name); an unclosed "»" and the rest after it stay as
// typed. When ValueOf gives nothing, the whole text comes back unchanged. A line break in a value, LF, CR or CR LF,
// comes in as the text's own CR LF.
QString ReplaceSDReferences(const QString& Text, const std::function<std::optional<QString>(QStringView)>& ValueOf);
