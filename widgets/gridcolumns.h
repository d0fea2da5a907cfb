// The input grid's column descriptions and their collection, with the grid error and the cell drawing helpers.
#pragma once

#include "foundation/errors.h"
#include "foundation/mydate.h"
#include "platform/gdiplus/gpstringformat.h"
#include "platform/wintypes.h"
#include "widgets/numedit.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QFont;
class QPainter;
class QWidget;
class TCustomImageList;
class TGridColumns;
class TInputGrid;

// What the grid does wrong when it is asked for a cell or column that does not exist.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};
[[noreturn]] void RaiseGridError(const QString& Msg);
QString GridIndexOutOfRangeMessage();

enum TGridColumnType : uint8_t {
    gctFixText,
    gctFixFloat,
    gctFixDate,
    gctFixValue,
    gctEditText,
    gctEditFloat,
    gctEditDate,
    gctEditValue,
    gctUpDownValue,
    gctUpDownList,
    gctDropDownList,
    gctCheckBox,
    gctButton,
    gctEditButton,
    gctFixTime,
    gctEditTime,
    gctFixDateTime,
    gctEditDateTime,
    gctEditExtern,
    gctImage,
    gctIntInput,
    gctFloatInput,
    gctColorBox,
};

// How a list cell relates to the entries of Strings: by index, by the entry's data, or by its text.
enum TGridColListValue : uint8_t { gclvAsValue, gclvAsData, gclvAsText };

using TWidth = int;
using TEnabledIndex = int32_t;
using TDisabledIndex = int32_t;

// The entries of a list column with their data (the grid never owns the data).
struct TGridStrings {
    QStringList Strings;
    std::vector<void*> Objects;

    int Count() const { return int(Strings.size()); }
    void Add(const QString& s, void* object = nullptr)
    {
        Strings << s;
        Objects.push_back(object);
    }
    void Clear()
    {
        Strings.clear();
        Objects.clear();
    }
    int IndexOf(const QString& s) const { return int(Strings.indexOf(s)); }
    int IndexOfObject(const void* object) const;
    const QString& operator[](int i) const { return Strings[i]; }
};

// One column of an input grid: cell kind, alignment, width and sizing, number range and format, list entries,
// images, empty displays of date and time cells. Changes that concern the grid make it lay out and repaint.
class TGridColumn {
public:
    explicit TGridColumn(TGridColumns* Collection);
    ~TGridColumn();
    TGridColumn(const TGridColumn&) = delete;
    TGridColumn& operator=(const TGridColumn&) = delete;

    // Every property except the current width; no notice.
    void Assign(const TGridColumn& Source);
    QString GetDisplayName() const;
    int Index() const;
    // Moves the column within its collection; the grid lays out again.
    void SetIndex(int Value);

    TGridColumnType GridColType() const { return FGridColType; }
    void SetGridColType(TGridColumnType Value);
    bool AutoSizing() const { return FAutoSizing; }
    void SetAutoSizing(bool Value);
    TAlignment CellAlignment() const { return FCellAlignment; }
    void SetCellAlignment(TAlignment Value);
    TAlignment CapAlignment() const { return FCapAlignment; }
    void SetCapAlignment(TAlignment Value);
    TTextLayout CapLayout() const { return FCapLayout; }
    void SetCapLayout(TTextLayout Value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool ChangeEvents() const { return FChangeEvents; }
    void SetChangeEvents(bool Value) { FChangeEvents = Value; }
    bool CheckRange() const { return FCheckRange; }
    void SetCheckRange(bool Value) { FCheckRange = Value; }
    TDateZero DateZero() const { return FDateZero; }
    void SetDateZero(TDateZero Value);
    TDateTimeZero DateTimeZero() const { return FDateTimeZero; }
    void SetDateTimeZero(TDateTimeZero Value);
    TNoTime TimeZero() const { return FTimeZero; }
    void SetTimeZero(TNoTime Value);
    bool DefaultImages() const { return FDefaultImages; }
    void SetDefaultImages(bool Value);
    TDisabledIndex DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(TDisabledIndex Value);
    TEnabledIndex EnabledIndex() const { return FEnabledIndex; }
    void SetEnabledIndex(TEnabledIndex Value);
    const TGridStrings& Strings() const { return FStrings; }
    // Takes over the given entries and their data.
    void SetStrings(const TGridStrings& Value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    TPrecision Precision() const { return FPrecision; }
    void SetPrecision(TPrecision Value);
    // The number format of float cells ("#0.00" for two decimals, "#0" for none).
    const QString& Format() const { return FFormat; }
    TGridColListValue ListValue() const { return FListValue; }
    void SetListValue(TGridColListValue Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { FMinValue = Value; }
    TWidth MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(TWidth Value);
    TWidth MinWidth() const { return FMinWidth; }
    void SetMinWidth(TWidth Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // The designed width in 96-dpi pixels, kept within MinWidth and MaxWidth.
    TWidth Width() const { return FWidth; }
    void SetWidth(TWidth Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // The width in screen pixels found by the grid's last layout.
    int CurrentWidth() const { return FCurWidth; }
    void DefaultWidth();
    // The two halves of the grid's automatic column sizing.
    void GetWidths(int LineWidth, int& AutoWidth, int& TotalWidth, int& AutoCols);
    void DoAutoSizing(int& NewWidth, int& GapWidth, int& AutoCols);
    TCustomImageList* GetEnabledImages() const;
    TCustomImageList* GetDisabledImages() const;
    // The caption of the buttons of a button column: the first entry of Strings.
    QString ButtonCaption() const;

private:
    friend class TInputGrid;
    friend class TGridColumns;
    void Changed();

    TGridColumns* FCollection;
    TGridColumnType FGridColType = gctEditText;
    bool FAutoSizing = false;
    TAlignment FCapAlignment = taCenter;
    TTextLayout FCapLayout = tlCenter;
    QString FCaption;
    TAlignment FCellAlignment = taLeftJustify;
    bool FChangeEvents = false;
    bool FCheckRange = false;
    bool FDefaultImages = false;
    TDisabledIndex FDisabledIndex = 0;
    TEnabledIndex FEnabledIndex = 0;
    TGridStrings FStrings;
    double FIncrement = 1.0;
    TPrecision FPrecision = 2;
    TDateZero FDateZero = dzZeros;
    TDateTimeZero FDateTimeZero = dtzZeros;
    TNoTime FTimeZero = ntBlanks;
    QString FFormat = QStringLiteral("#0.00");
    TGridColListValue FListValue = gclvAsValue;
    int FMaxLength = 0;
    double FMaxValue = 100.0;
    TWidth FMaxWidth = 0;
    double FMinValue = 0;
    TWidth FMinWidth = 0;
    TWidth FWidth = 50;
    int FTag = 0;
    bool FVisible = true;
    int FCurWidth = 0;
};

// The grid's columns. Changes between BeginUpdate and EndUpdate make one layout at the end.
class TGridColumns {
public:
    explicit TGridColumns(TInputGrid* Owner);
    ~TGridColumns();
    TGridColumns(const TGridColumns&) = delete;
    TGridColumns& operator=(const TGridColumns&) = delete;

    TInputGrid* Owner() const { return FOwner; }
    // All columns, hidden ones included.
    int Count() const { return int(FItems.size()); }
    // A bad index raises "EXCEPTION TGridColumns.GetItem: Index = %d".
    TGridColumn* Items(int Index) const;
    TGridColumn* operator[](int Index) const { return Items(Index); }
    // Assigns Value's properties to the column at Index ("EXCEPTION TGridColumns.SetItem: Index = %d").
    void SetItem(int Index, const TGridColumn& Value);
    TGridColumn* Add();
    void Delete(int Index);
    void Clear();
    void Assign(const TGridColumns& Source);
    // The number of visible columns.
    int ColCount() const;
    bool HasAutoSizing() const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // Every change notice ends here: the grid lays out and repaints (not while updates are held back).
    void Update(TGridColumn* Item);

private:
    friend class TGridColumn;
    TInputGrid* FOwner;
    std::vector<std::unique_ptr<TGridColumn>> FItems;
    int FUpdateCount = 0;
};

// The row height part of a font: its height plus three border pixels.
int GridFontHeight(const QFont& Font);

// The side of a check box as DrawCheck draws it.
int GridCheckSize();
// A check box centred in Rect; State 0 unchecked, 1 checked, 2 grayed. Flat: a frame in the shadow colour with
// the mark inside (a grayed flat box is an empty frame).
// The raised box takes the style of Widget (the application's without one).
void DrawCheck(QPainter& Canvas, const TRect& Rect, int State, bool Flat, bool Enabled,
               const QWidget* Widget = nullptr);
// Cell text with an ellipsis at the end; texts with line breaks are laid out over several lines unless tlTop.
// Disabled and Emboss: drawn in the highlight colour one pixel right and down, then in the shadow colour.
void DrawCellText(QPainter& Canvas, const QString& Text, TRect Rect, TAlignment Alignment, TTextLayout Layout,
                  bool Enabled, bool Emboss);
