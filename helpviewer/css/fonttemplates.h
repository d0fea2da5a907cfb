// Font templates (named character styles as "SPAN.FontTemplN" rules), their ten shortcuts and the global file.
#pragma once

#include "helpviewer/css/fontinfo.h"

#include "foundation/pointerlist.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class TDataComboBox;

namespace helpviewer {

using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// German key names: "Strg+0", "Umsch+F2".
QString ShortCutToText(TShortCut shortCut);

enum TReadError { reNone, reWrongType, reWrongVersion, reNoEndID, reOther };

class TFontTempl;
class TFontTemplates;

class TFontTemplShortcut {
public:
    explicit TFontTemplShortcut(TShortCut shortCut) : FShortCut(shortCut) {}
    TShortCut ShortCut() const { return FShortCut; }
    TFontTempl* FontTempl() const { return FFontTempl; }
    void SetFontTempl(TFontTempl* value) { FFontTempl = value; }

private:
    TShortCut FShortCut;
    TFontTempl* FFontTempl = nullptr;
};

class TFontTemplShortcuts {
public:
    TFontTemplShortcuts();
    TFontTemplShortcut* GetLink(TShortCut shortCut) const;
    TFontTempl* GetFontTempl(TShortCut shortCut) const;
    int Count() const { return int(FShortcuts.size()); }
    TFontTemplShortcut* Items(int index) const { return FShortcuts[size_t(index)].get(); }

private:
    std::vector<std::unique_ptr<TFontTemplShortcut>> FShortcuts; // sorted by value
};

class TFontTempl : public TFontInfo {
public:
    TFontTempl();
    TFontTempl(TReader& reader, int fileVersion);
    ~TFontTempl() override;

    // One template read (no leading Boolean) and merged into FontTemplates: the existing or the added one.
    static TFontTempl* ImportFrom(TReader& reader, int fileVersion, const QString& globalPath);

    void AddStyleRule(THtmlStyleSheet& styleSheet) const;
    void AddStyleRule(THtmlDocument& document) const { AddStyleRule(document.LastStyleSheet()); }
    void UpdateStyleSheet(THtmlDocument& document) const;
    void WriteToCssFile(QStringList& cssFile) const;
    void Read(TReader& reader, int fileVersion) override;
    void Write(TWriter& writer) const override;

    QString CssName() const { return QStringLiteral("FontTempl") + QString::number(FIntID); }
    QString DisplName() const;
    int IntID() const { return FIntID; }
    QString Name() const { return FName; }
    void SetName(const QString& value);
    TFontTemplShortcut* Shortcut() const { return FShortcut; }
    // Binds both ways; the slot's former template loses it.
    void SetShortcut(TFontTemplShortcut* value);

private:
    friend class TFontTemplates;
    int FIntID = 0;
    QString FName;
    TFontTemplShortcut* FShortcut = nullptr;
    TFontTemplates* FOwner = nullptr;
};

// The start tags of one element that carry a marker: each tag's text goes through the change.
QString ChangeTemplateTags(const QString& text, const QString& tagName, const QString& marker,
                           const std::function<QString(const QString& tag)>& change);
// The tags that name a template by display name behind the marker ("class=" and a prefix) get its CSS name back.
// A display name may hold blanks (a bound shortcut's text always does): the longest name that names one wins.
QString LinkTemplateTags(const QString& text, const QString& tagName, const QString& marker,
                         const std::function<QString(const QString& displName)>& cssNameOf);
// A rule of a CSS file: the selector line, each declaration of the text on a line of its own, "}", an empty line.
void AppendCssRule(QStringList& cssFile, const QString& selector, const QString& declarations);
// A string list's text: every line, the last one too, ends with CR LF.
QString StringListText(const QStringList& lines);
// The class value behind the first "class=", up to a blank or the tag's end.
QString TemplateClassValue(const QString& tag);

// The global template files: magic text, version, the templates, "@EOF@". Saving writes a temporary file and
// renames it, so a failure leaves the old file; loading gives reNone for a missing file.
void SaveTemplateFile(const QString& fileName, const QString& magic, int version,
                      const std::function<void(TWriter&)>& writeTemplates);
TReadError LoadTemplateFile(const QString& fileName, const QString& magic,
                            const std::function<bool(int version)>& versionOk,
                            const std::function<void(TReader&, int version)>& readTemplates);

class TFontTemplates {
public:
    TFontTemplates();
    ~TFontTemplates();

    TFontTemplates(const TFontTemplates&) = delete;
    TFontTemplates& operator=(const TFontTemplates&) = delete;

    void AddFontTempl(TFontTempl* fontTempl, bool global, bool newID);
    void ChangeToGlobal(TFontTempl* fontTempl);
    void DelFontTempl(TFontTempl*& fontTempl);
    void Clear();

    TFontTempl* GetFontTempl(int intID) const;
    TFontTempl* GetFontTempl(const QString& name) const;
    TFontTempl* GetFontTempl(const QString& name, bool global) const;
    TFontTempl* FindCssName(const QString& cssName) const;
    QString GetFontName(const QString& cssName) const;
    bool NameExists(const QString& name, bool global, const TFontTempl* oldTempl) const;
    bool IsShortcut(TShortCut shortCut, TFontTempl*& fontTempl) const;
    // "family,size in points,(unused),colour,style words": the same template or a new local one.
    TFontTempl* FindOrCreate(const QString& font);

    void AddStyleRules(THtmlDocument& document) const;
    void CreateStyleRules(THtmlStyleSheet& styleSheet, const QStringList& classNames) const;
    void UpdateStyleSheets(THtmlDocument* document) const;
    void WriteToCssFile(QStringList& cssFile) const;
    QString GetCssText() const;

    QString ExportTo(TWriter& writer, const QString& text) const;
    QString LinkInfos(const QString& text) const;
    void ImportFrom(TReader& reader, int fileVersion, const QString& globalPath);
    void Read(TReader& reader, int fileVersion);
    void Write(TWriter& writer) const;
    // Templates read before a failure stay in the list.
    TReadError LoadGlobal(const QString& globalPath);
    void SaveGlobal(const QString& globalPath) const;

    void FillComboBox(TDataComboBox& comboBox) const;
    void FillListView(QTreeWidget& listView) const;
    void FillStrings(TStringObjects<TFontTempl>& strings, bool addDefault) const;
    void FillStrings(TStringObjects<TFontTempl>& strings, const TFontTempl* exclude) const;

    int Count() const { return int(FNames.size()); }
    // In display-name order.
    TFontTempl* Items(int index) const { return FNames[size_t(index)]; }
    QString FileName() const { return FFileName; }

private:
    friend class TFontTempl;
    void sortNames();
    void insertSorted(TFontTempl* fontTempl);

    std::vector<std::unique_ptr<TFontTempl>> FIntIDs; // sorted by ID, owning
    std::vector<TFontTempl*> FNames;                  // sorted by display name without regard to case
    QString FFileName = QStringLiteral("FontTempls.ttxg");
};

TFontTemplShortcuts& FontTemplShortcuts();
TFontTemplates& FontTemplates();
TFontTempl* DefaultFontTempl();

} // namespace helpviewer
