// Persistent font info: the font description with inherited-value flags, its stream forms and style boxes.
#pragma once

#include "drawing/fontinfo.h"
#include "foundation/fontstuff.h"

class TReader;
class TWriter;

// The style combo box of the font editors as a font info uses it; its items carry style numbers 0..3.
class IFontStyleBox {
public:
    virtual ~IFontStyleBox() = default;
    virtual int Count() const = 0;
    virtual int ItemIndex() const = 0; // -1: nothing selected
    virtual void SetItemIndex(int index) = 0;
    virtual int ItemData(int index) const = 0;
    // Selects the first item carrying Value, else the box's no-data item, else nothing.
    virtual void SetData(int value) = 0;
    virtual void SetItems(const TFontNameItems& items) = 0;
};

class TFontInfo : public TGPFontInfo {
public:
    TFontInfo() = default;
    // A copy of Source, including its flags when it is a font info.
    explicit TFontInfo(const TGPFontInfo* source);
    // The effective font of an object: Parent's values (and flags), overridden where Current sets its own.
    TFontInfo(const TFontInfo* current, const TFontInfo* parent);

    void Assign(const TGPFontInfo* fontInfo) override;
    void SetDefault() override;

    bool UseName() const { return FUseName; }
    void SetUseName(bool value) { FUseName = value; }
    bool UseSize() const { return FUseSize; }
    void SetUseSize(bool value) { FUseSize = value; }
    bool UseStyle() const { return FUseStyle; }
    void SetUseStyle(bool value) { FUseStyle = value; }
    bool UseColor() const { return FUseColor; }
    void SetUseColor(bool value) { FUseColor = value; }

    void Change(const TFontInfo* current, const TFontInfo* parent);
    void ApplyCurrent(const TFontInfo* current);
    TARGB CurrentColor(const TFontInfo* parent) const;
    // Hands the values set here to another description through its setters.
    void UpdateFontInfo(TGPFontInfo* fontInfo) const;
    // Takes over a platform font's values without rebuilding family and metrics.
    void Update(const TFontDesc& font);
    void UpdateFont(TFontDesc& font) const;

    // The layout-file forms; Read chooses by the file version of the layout being read (FileVersion).
    void Read(TReader& reader);
    void Read(TReader& reader, int fileVersion);
    void ReadAsFont(TReader& reader);
    void Write(TWriter& writer) const;

    // Adds the text's outlines to the path at this description's size in layout units, aligned about the
    // origin or in the rectangle; the shared typographic format keeps the alignments afterwards.
    TStatus AddText(TGPGraphicsPath* path, const QString& text, const TGPPointF& origin, TStringAlignment hAlignment,
                    TStringAlignment vAlignment) const;
    TStatus AddText(TGPGraphicsPath* path, const QString& text, const TGPRectF& layoutRect, TStringAlignment hAlignment,
                    TStringAlignment vAlignment) const;

    // Line-height factor of the older text layout: 1 + internal leading / cell height of the screen font.
    float GetOldLineHeight() const;

    static void GetStyles(const IFontStyleBox& comboBox, TFontStyles& styles);
    void GetStyles(const IFontStyleBox& comboBox);
    static bool SetStyles(IFontStyleBox& comboBox, TFontStyles styles);
    bool SetStyles(IFontStyleBox& comboBox) const;
    void ChangeFont(const QString& name, IFontStyleBox& styleBox);

private:
    bool FUseName = false;
    bool FUseSize = false;
    bool FUseStyle = false;
    bool FUseColor = false;
};
