// The mail-merge settings of a layout as the layout file keeps them: data source, field layout, sort keys,
// filter conditions, unselected records and the envelope settings.
#pragma once

#include "foundation/fontdesc.h"

#include <QChar>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class TReader;
class TWriter;

// Kinds of data source, field layouts, sort directions, comparisons and links, kept as their stored numbers.
enum SD_FileType : int32_t { sdft_None = 0, sdft_Data = 1, sdft_Text = 2, sdft_Word = 3 };
enum SD_FileKind : int32_t { sdfk_Fix = 0, sdfk_Var = 1 };
enum SD_SortType : int32_t { sdst_Asc = 0, sdst_Desc = 1 };
enum SD_CompType : int32_t {
    sdct_EQ, sdct_NE, sdct_LT, sdct_GT, sdct_LE, sdct_GE, sdct_NU, sdct_NN, sdct_SW, sdct_HP, sdct_EW
};
enum SD_CompOpp : int32_t { sdco_AND = 0, sdco_OR = 1 };

struct TSDFieldInfo {
    QString FieldName;
    int32_t FieldIdx = 0;
    int32_t FieldPos = 0;  // first character (from 1) in a fixed-position line; 0 when not set
    int32_t FieldLen = 0;
    QString Textteil;
    QString Praefix;
    QString Suffix;

    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    friend bool operator==(const TSDFieldInfo&, const TSDFieldInfo&) = default;
};

// One filter condition; the first has no link to a condition before it.
struct TSDCondition {
    int32_t FldIdx = -1;  // -1: none, and no later condition either
    QString Part;
    SD_CompType Type = sdct_EQ;
    bool CaseIg = false;
    QString Value;
    SD_CompOpp Opp = sdco_AND;
    friend bool operator==(const TSDCondition&, const TSDCondition&) = default;
};

// A loaded record as far as the layout file cares: whether it is selected, and the hash id that recognises it.
struct TSDRow {
    bool Selected = true;
    int32_t HashID = 0;
};

constexpr int SDConditionCount = 5;

class TSeriendruckInfo {
public:
    virtual ~TSeriendruckInfo() = default;

    // The section by the current file version; a section without a data source changes nothing but FileType.
    void Read(TReader& Reader);
    // The section in the current form.
    void Write(TWriter& Writer) const;

    SD_FileType FileType = sdft_None;
    QString FileName;
    SD_FileKind FileKind = sdfk_Var;
    bool NamesFirst = true;
    QList<TSDFieldInfo> FieldInfos;
    QChar Separator = QChar(9);
    QChar Delimiter = QChar(0);
    int32_t SortFldIdx1 = -1;
    SD_SortType SortType1 = sdst_Asc;
    int32_t SortFldIdx2 = -1;
    SD_SortType SortType2 = sdst_Asc;
    std::array<TSDCondition, SDConditionCount> Conditions{};
    bool UseFilter = false;
    bool UseSelected = false;
    // Hash ids of the records unselected when the layout was saved, sorted ascending.
    QList<int32_t> Unselected;
    // The loaded records in table order; the unselected ones are stored with the layout.
    QList<TSDRow> Rows;
    QString Empfaenger;
    QString Absender;
    TFontDesc EmpfFont = arialFont(12);
    TFontDesc AbsFont = arialFont(10);
    int32_t UmsFormat = 1;
    int32_t UmsEinzug = -1;
    bool Manuell = true;

private:
    // A new font starts in the window-text system colour; layouts store that colour in this form.
    static constexpr TColor WindowTextColor = TColor(0xFF000008);
    static TFontDesc arialFont(int Size)
    {
        TFontDesc font;
        font.Name = QStringLiteral("Arial");
        font.Size = Size;
        font.Color = WindowTextColor;
        return font;
    }
    void readFieldLayout(TReader& Reader);
    void writeFieldLayout(TWriter& Writer) const;
    void readConditions(TReader& Reader);
    void writeConditions(TWriter& Writer) const;
};

// The program's mail-merge settings: a plain instance unless the program installs its own.
TSeriendruckInfo& GetSeriendruckInfo();
void SetSeriendruckInfo(TSeriendruckInfo* Info);
