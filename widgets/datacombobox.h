// Choice lists with a value behind every entry: the combo box, the data combo box and the list box.
#pragma once

#include "widgets/controlevents.h"

#include <QComboBox>
#include <QListWidget>

#include <functional>

class TMyImageList;

// Maps an entry's data to a value, and tells whether an entry's data matches a value.
using TDCBGetValue = std::function<void(QWidget* Control, void* Data, int& Value)>;
using TDCBSetValue = std::function<void(QWidget* Control, void* Data, int Value, bool& Match)>;

class TMyListBox;
using TBeforeDrawItem = std::function<void(QWidget* Control, int Index)>;
using TPrepareDrawItem = std::function<void(TMyListBox* Control, int Index)>;

// Reads and writes the data kept with one entry of a combo or list box; the value is an integer read as a pointer.
void* EntryData(const QVariant& stored);
QVariant StoredEntryData(void* data);

// Combo box with a settable drop-down width and a text that selects a matching entry.
class TMyComboBox : public QComboBox {
public:
    explicit TMyComboBox(QWidget* parent = nullptr);

    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int value) { FDropDownWidth = value; }

    QString Text() const;
    void SetText(const QString& value);

    // Where a layout lacks room the box gives way rather than the captions beside it: it can shrink to a few
    // characters of its entry; its list still shows every entry whole.
    QSize minimumSizeHint() const override;

protected:
    void showPopup() override;

private:
    int FDropDownWidth = 0;
};

// Combo box whose entries carry a data pointer, read and selected by that data or by an integer value.
class TDataComboBox : public TMyComboBox {
public:
    explicit TDataComboBox(QWidget* parent = nullptr);

    void* NoData = nullptr;
    TDCBGetValue OnGetValue;
    TDCBSetValue OnSetValue;

    void AddItem(const QString& text, void* data);

    void* Data() const;
    void SetData(void* value);
    int Value() const;
    void SetValue(int value);
    int Values(int index) const;
    void SetValues(int index, int value);
    void DeleteItem(void* item);

    // Refills the entries (texts and data from the producer) and keeps the chosen data selected where it is
    // still there; selItem, when given, is selected instead.
    void FillFrom(const std::function<void(QStringList&, QList<void*>&)>& producer, void* selItem = nullptr);
};

// List box with data and value, hot-tracking, an automatic selection mode, a divider line and right-click selection.
class TMyListBox : public QListWidget {
public:
    explicit TMyListBox(QWidget* parent = nullptr);

    void* NoData = nullptr;
    TNotifyEvent OnChanged;
    TNotifyEvent OnSelected;
    TNotifyEvent OnAutoSelect;
    TBeforeDrawItem OnBeforeDrawItem;
    TPrepareDrawItem OnPrepareDrawItem;

    void AddItem(const QString& text, void* data);

    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int value);

    void* Data() const;
    void SetData(void* value);
    int Value() const;
    void SetValue(int value);
    int Values(int index) const;
    void SetValues(int index, int value);
    QString Text() const;
    void SetText(const QString& value);
    int MatchIndex(const QString& matchText) const;

    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value);
    bool HotLight() const { return FHotLight; }
    void SetHotLight(bool value);
    int AutoSelectIndex() const { return FAutoSelectIdx; }
    void SetAutoSelectIndex(int value);
    int HotLightIndex() const { return FHotLightIdx; }
    int DividerIndex() const { return FDividerIndex; }
    void SetDividerIndex(int value);
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool value) { FRightClickSelect = value; }
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool value);
    // Owner-drawn entries of their own heights (each entry's size hint) or all of one height.
    bool VariableHeights() const { return !uniformItemSizes(); }
    void SetVariableHeights(bool value) { setUniformItemSizes(!value); }

    // Whether a divider line is drawn below (bottom) or above (top) an entry.
    bool DividerBelow(int index) const;
    bool DividerAbove(int index) const;

    // Lets a descendant refuse entries for hot-tracking, automatic and right-click selection.
    virtual bool CanSelectItem(int Index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Changed();
    void Selected();
    int EntryAt(const QPoint& pos) const;

    bool FAutoSelect = false;
    int FAutoSelectIdx = -1;
    bool FHotLight = false;
    int FHotLightIdx = -1;
    int FDividerIndex = -1;
    bool FRightClickSelect = false;
    int FLastIndex = -1;
};

// The search box icons shared by the help viewer: four 22 × 22 pictures cut from the resource "SearchIcon"
// (search, search again, earlier searches, clear). Announced by InitSearchIcons at the program's start and drawn at
// the first SearchIcons call, freed by DoneSearchIcons at its end; nil when the start did not announce them.
void InitSearchIcons();
void DoneSearchIcons();
TMyImageList* SearchIcons();
