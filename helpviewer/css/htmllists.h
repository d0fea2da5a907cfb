// List templates: numbering or bullet kind, picture, start and indentation of lists as "ol." rules.
#pragma once

#include "helpviewer/css/fontinfo.h"
#include "helpviewer/css/parastyle.h"

#include "foundation/pointerlist.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace helpviewer {

enum THtmlListType : uint8_t {
    hltVarious,
    hltNone,
    hltDecimal,
    hltLowerRoman,
    hltUpperRoman,
    hltLowerAlpha,
    hltLowerLatin,
    hltUpperAlpha,
    hltUpperLatin,
    hltDisc,
    hltCircle,
    hltSquare
};
QString HtmlListTypeKeyword(THtmlListType listType);

class THtmlListTemplates;

class THtmlListTempl {
public:
    // With a name: a built-in template of that name and CSS name; without: a user template with its own formatting.
    THtmlListTempl(THtmlListType listType, const QString& name = QString(), const QString& className = QString());
    THtmlListTempl(TReader& reader, int fileVersion);
    ~THtmlListTempl();

    THtmlListTempl(const THtmlListTempl&) = delete;
    THtmlListTempl& operator=(const THtmlListTempl&) = delete;

    // A template of an export record; its picture is copied into the images folder under its file name.
    static std::unique_ptr<THtmlListTempl> ImportFrom(TReader& reader, int fileVersion, const QString& imagesFolder);

    bool IsBulletList() const { return FListType >= hltDisc && FListType <= hltSquare; }
    bool IsNumberedList() const { return FListType >= hltDecimal && FListType <= hltUpperLatin; }
    bool IsStandard() const { return !FFontInfo; }
    QString GetClassAttr() const { return QStringLiteral("class=\"") + FCssName + QStringLiteral("\" "); }
    void UpdateCssName();
    void UpdateStart(THtmlElement& element) const;
    // usedImages, when given, collects the pictures that a page must be able to load.
    QString AsText(bool cssFile, bool complete, const QString& absFolder, QStringList* usedImages) const;
    void AddStyleRule(THtmlStyleSheet& styleSheet, const QString& absFolder) const;
    void AddStyleRule(THtmlDocument& document, const QString& absFolder) const
    {
        AddStyleRule(document.LastStyleSheet(), absFolder);
    }
    void UpdateStyleSheet(THtmlDocument& document, const QString& absFolder) const;
    void WriteToCssFile(QStringList& cssLines, QStringList* usedImages) const;
    void Write(TWriter& writer) const;
    void ExportTo(TWriter& writer, const QString& absFolder) const;

    THtmlListType ListType() const { return FListType; }
    void SetListType(THtmlListType value) { FListType = value; }
    QString Name() const { return FName; }
    void SetName(const QString& value);
    QString CssName() const { return FCssName; }
    int Start() const { return FStart; }
    void SetStart(int value) { FStart = value; }
    QString Grafik() const { return FGrafik; }
    void SetGrafik(const QString& value) { FGrafik = value; }
    int Einzug() const { return FEinzug; }
    void SetEinzug(int value) { FEinzug = value; }
    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    TParaStyle* ParaStyle() const { return FParaStyle.get(); }

private:
    friend class THtmlListTemplates;
    void writeRecord(TWriter& writer, const QString& picture) const;
    // The picture named by an export record, copied into the images folder; only its file name is kept.
    void placePicture(const QString& imagesFolder);
    THtmlListTemplates& collection() const;

    THtmlListType FListType = hltNone;
    QString FName;
    QString FCssName;
    int FStart = 1;
    QString FGrafik;
    int FEinzug = 0;
    std::unique_ptr<TFontInfo> FFontInfo;
    std::unique_ptr<TParaStyle> FParaStyle;
    THtmlListTemplates* FOwner = nullptr;
};

class THtmlListTemplates {
public:
    // With the eight built-in templates.
    THtmlListTemplates();
    ~THtmlListTemplates();

    THtmlListTemplates(const THtmlListTemplates&) = delete;
    THtmlListTemplates& operator=(const THtmlListTemplates&) = delete;

    THtmlListTempl* AddListTempl(std::unique_ptr<THtmlListTempl> templ);
    void DelListTempl(THtmlListTempl*& templ);
    // Frees the user templates; the built-in ones stay.
    void Clear();
    THtmlListTempl* FindCssName(const QString& cssName) const;
    THtmlListTempl* GetListTempl(const QString& name) const;
    QString GetListName(const QString& cssName) const;
    bool NameExists(const QString& name, const THtmlListTempl* oldTempl) const;
    // The index of the last built-in entry added, or -1.
    int FillStrings(TStringObjects<THtmlListTempl>& strings, bool withStandard, const THtmlListTempl* exclude,
                    bool bullets) const;
    void AddStyleRules(THtmlDocument& document, const QString& absFolder) const;
    void WriteToCssFile(QStringList& cssLines, QStringList* usedImages) const;
    QString GetCssText(QStringList* usedImages) const;
    QString UniqueCssName(const QString& name) const;

    void Read(TReader& reader, int fileVersion);
    void Write(TWriter& writer) const;
    // Writes the user templates the text's lists use; the text comes back unchanged.
    QString ExportTo(TWriter& writer, const QString& absFolder, const QString& htmlText) const;
    void ImportFrom(TReader& reader, int fileVersion, const QString& imagesFolder);

    int Count() const { return int(FNames.size()); }
    THtmlListTempl* Items(int index) const { return FNames[size_t(index)].get(); }

private:
    friend class THtmlListTempl;
    void sortNames();
    std::vector<std::unique_ptr<THtmlListTempl>> FNames; // sorted by display name without regard to case
};

THtmlListTemplates& HtmlListTemplates();
THtmlListTempl* DefaultNumberedListTempl();
THtmlListTempl* DefaultBulletListTempl();

} // namespace helpviewer
