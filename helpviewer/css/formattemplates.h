// Format templates (named paragraph styles as ".FormTemplN" rules) for each kind of text, and the global file.
#pragma once

#include "helpviewer/css/fonttemplates.h"
#include "helpviewer/css/parastyle.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace helpviewer {

class TLanguageInfo;

// The values double as bit positions in TFormatTypes, so their order and number matter: eight
// kinds, 0 to 7, fill its eight bits.
enum TFormatType : uint8_t { ftUnknown, ftMain, ftBanner, ftFooter, ftPopup, ftTooltip, ftSection, ftTextteil };
using TFormatTypes = uint8_t; // bit n stands for kind n
constexpr TFormatTypes FormatTypeBit(TFormatType type)
{
    // ftPopup is 4, so it gives 1 << 4 = 16; ftTextteil is 7 and gives 128, the highest bit that
    // fits. A kind with value 8 would be cut to 0 by the cast and match no mask.
    return TFormatTypes(1u << type);
}
// Bit 0 is set too, so this mask also takes in ftUnknown.
constexpr TFormatTypes AllFormatTypes = 0xFF;

class TFormatTemplates;

// Each template owns its font and paragraph formatting through unique pointers, while FOwner only
// points back to a collection. The accessors hand out raw pointers that must not be deleted and
// that end with the template.
class TFormatTempl {
public:
    explicit TFormatTempl(TFormatType formatType);
    TFormatTempl(const QString& name, const THtmlStyle& style, TFormatType formatType);
    TFormatTempl(TReader& reader, int fileVersion);
    TFormatTempl(const TFormatTempl* source, TFormatType formatType);
    static std::unique_ptr<TFormatTempl> CreateDefault(TFormatType formatType);
    ~TFormatTempl();

    // Copying is done by the named ways, Copy and the constructor that takes a source and a kind,
    // so an ID or owner link is never duplicated by a plain assignment.
    TFormatTempl(const TFormatTempl&) = delete;
    TFormatTempl& operator=(const TFormatTempl&) = delete;

    void AddStyleRule(const QString& imagesPath, THtmlStyleSheet& styleSheet) const;
    void AddStyleRule(const QString& imagesPath, THtmlDocument& document) const
    {
        AddStyleRule(imagesPath, document.LastStyleSheet());
    }
    QString AsText(const QString& imagesPath, bool cssFile, bool clearDefault) const;
    // Dereferences FParaStyle unchecked, as TextColor does with FFontInfo; neither may be called
    // on a template made by the private default constructor, where both are null.
    TColor BackColor() const { return FParaStyle->BgColor(); }
    TColor TextColor() const { return FFontInfo->TextColor(); }
    void Copy(const TFormatTempl* source);
    void DeleteLanguage(const TLanguageInfo* langInfo);
    void ExportTo(TWriter& writer) const;
    int GetWinHelpUse(const QString& windowName) const;
    void IncWinHelpUse(const QString& windowName);
    void SetStyle(THtmlElement& element) const;
    void UpdateFormatType(TFormatType formatType);
    void UpdateStyleSheet(const QString& imagesPath, THtmlDocument& document) const;
    void Write(TWriter& writer) const;
    void WriteToCssFile(QStringList& cssFile) const;

    // Built from the ID and not from the name: ID 12 gives "FormTempl12". HTML text refers to this
    // class, so giving a template another ID breaks the link unless the text is changed as well.
    QString CssName() const { return QStringLiteral("FormTempl") + QString::number(FIntID); }
    // A section with ID 5 gives "div.FormTempl5", any other kind ".FormTempl5". The element name
    // limits the rule to div elements and makes it more specific than a class alone.
    QString Selector() const
    {
        return (FFormatType == ftSection ? QStringLiteral("div.") : QStringLiteral(".")) + CssName();
    }
    // A negative ID is marked for display with a leading "@"; FName itself stays without it. IDs
    // from 0 upwards show the plain name.
    QString DisplName() const { return FIntID < 0 ? u'@' + FName : FName; }
    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    TParaStyle* ParaStyle() const { return FParaStyle.get(); }
    int IntID() const { return FIntID; }
    TFormatType FormatType() const { return FFormatType; }
    QString Name() const { return FName; }
    void SetName(const QString& value);

private:
    // The collection needs access to FIntID and FOwner, which have no public setters.
    friend class TFormatTemplates;
    TFormatTempl() = default; // a bare search key

    int FIntID = 0;
    QString FName;
    TFormatType FFormatType = ftUnknown;
    std::unique_ptr<TFontInfo> FFontInfo;
    std::unique_ptr<TParaStyle> FParaStyle;
    std::unique_ptr<QList<QPair<QString, int>>> FWinHelpUse;
    TFormatTemplates* FOwner = nullptr;
};

// Keeps the same templates in two orders: FIntIDs by ID, which owns them, and FNames by kind and
// display name, which only points to them. Both lists must change together, or FNames would hold a
// dangling pointer or miss a template.
class TFormatTemplates {
public:
    TFormatTemplates();
    ~TFormatTemplates();

    TFormatTemplates(const TFormatTemplates&) = delete;
    TFormatTemplates& operator=(const TFormatTemplates&) = delete;

    // False (and the caller keeps the template) when its ID is taken.
    bool AddFormatTempl(TFormatTempl* formatTempl, bool global, bool newID);
    void ChangeToGlobal(TFormatTempl* formatTempl);
    void ChangeToLocal(TFormatTempl* formatTempl);
    TFormatTempl* CloneAndAdd(const TFormatTempl* source, TFormatType formatType);
    void DelFormatTempl(TFormatTempl*& formatTempl);
    void Clear();
    void DeleteLanguage(const TLanguageInfo* langInfo);

    TFormatTempl* GetFormatTempl(int intID) const;
    TFormatTempl* GetFormatTempl(const QString& name, TFormatType formatType) const;
    TFormatTempl* GetFormatTempl(const QString& name, bool global, TFormatType formatType) const;
    TFormatTempl* FindCssName(const QString& cssName, TFormatType formatType) const;
    QString GetFormatName(const QString& cssName) const;
    bool NameExists(const QString& name, bool global, const TFormatTempl* oldFormat) const;
    // The default of the kind, a template of that name and kind, or a new copy that is not added.
    TFormatTempl* FindOrCreate(TFormatTempl* formatTempl, TFormatType formatType);
    TFormatTempl* FindOrCreate(const QString& name, TFormatType formatType, const THtmlStyle& style);
    TFormatTempl* GetStdWinHelpFormat(const QString& windowName, TFormatType formatType) const;
    TFormatTempl* MostWinHelpUse(const QString& windowName, TFormatType searchType) const;
    bool PreFormText(const QString& className, const QString& whiteSpace) const;

    // inType is a union of FormatTypeBit values, not a TFormatType: popup and tooltip together are
    // 16 | 32 = 48.
    void AddStyleRules(const QString& imagesPath, THtmlDocument& document, TFormatTypes inType) const;
    void CreateStyleRules(const QString& imagesPath, THtmlStyleSheet& styleSheet, const QStringList& classNames) const;
    void WriteToCssFile(QStringList& cssFile) const;
    QString GetCssText() const;

    QString ExportTo(TWriter& writer, const QString& text) const;
    QString LinkInfos(const QString& text, TFormatType formatType) const;
    QString UpdateClasses(const QString& text, TFormatType copyTo);
    TFormatTempl* ImportFrom(TReader& reader, int fileVersion, const QString& globalPath, TFormatType formatType);

    void Read(TReader& reader, int fileVersion);
    void Write(TWriter& writer) const;
    TReadError LoadGlobal(const QString& globalPath);
    void SaveGlobal(const QString& globalPath) const;

    void FillStrings(TStringObjects<TFormatTempl>& strings, TFormatType fillType, bool addDefault) const;
    void FillStrings(TStringObjects<TFormatTempl>& strings, TFormatType fillType, const TFormatTempl* exclude) const;

    // Items takes indexes from 0 to Count() - 1 and does not check them; -1 would turn into a huge
    // size_t.
    int Count() const { return int(FNames.size()); }
    // In name-list order: by kind, then by display name.
    TFormatTempl* Items(int index) const { return FNames[size_t(index)]; }
    QString FileName() const { return FFilename; }

private:
    friend class TFormatTempl;
    void sortLists();
    // Adds without the ID check; the template keeps its ID.
    void insertTempl(TFormatTempl* formatTempl);
    // Adds a template whose ID is free; otherwise it is freed.
    bool addOrFree(std::unique_ptr<TFormatTempl> templ, bool global, bool newID);

    // Because each template is held by pointer, its address stays the same when the vector grows
    // or is sorted, so the raw pointers in FNames remain valid. Changing an ID in place breaks the
    // order until the list is sorted again.
    std::vector<std::unique_ptr<TFormatTempl>> FIntIDs; // sorted by ID, owning
    std::vector<TFormatTempl*> FNames;
    QString FFilename = QStringLiteral("FormatTempls.ttxg");
};

TFormatTemplates& FormatTemplates();
TFormatTempl* DefaultFormatTempl();
TFormatTempl* DefaultPopupFormatTempl();
TFormatTempl* DefaultTooltipFormatTempl();
TFormatTempl* DefaultSectionFormatTempl();
// The default template of a kind.
TFormatTempl* DefaultFormatTemplOf(TFormatType formatType);

} // namespace helpviewer
