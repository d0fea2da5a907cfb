// The list spinner: a box showing one entry of a list, stepped through with an up-down control at its right edge.
#pragma once

#include "platform/wintypes.h"
#include "widgets/controlhelpers.h"
#include "widgets/myupdown.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QPainter;

// Owner drawing of the shown entry into Rect; Selected while the box has the focus.
using TDrawItemEvent =
    std::function<void(QWidget* Control, int Index, QPainter& Canvas, const QRect& Rect, bool Selected)>;

class TListUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TListUpDown(QWidget* Parent = nullptr);

    // The entries' texts; writing replaces the entries (without data).
    QStringList Items() const;
    void SetItems(const QStringList& Value);
    // Appends (or, when sorted, inserts) an entry with its data; returns its index.
    int AddItem(const QString& Text, void* Data = nullptr);
    int AddValue(const QString& Text, int Value) { return AddItem(Text, reinterpret_cast<void*>(intptr_t(Value))); }
    void DeleteItem(int Index);
    void ClearItems();
    int Count() const { return int(FItems.size()); }

    // -1 only while the list is empty; writing clamps into the list.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // The current entry's data (nullptr without entries); writing selects the first entry holding it.
    void* Data() const;
    void SetData(void* Value);
    // The data read as an integer (0 without entries).
    int Value() const { return int(reinterpret_cast<intptr_t>(Data())); }
    void SetValue(int Value) { SetData(reinterpret_cast<void*>(intptr_t(Value))); }
    // The current entry's text; writing selects the first entry with the text.
    QString Text() const;
    void SetText(const QString& Value);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { SetProperty(this, FAlignment, Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { SetProperty(this, FBorderStyle, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { SetProperty(this, FColor, Value); }
    // Vertical (default): the up arrow goes to the previous entry; horizontal: to the next.
    TUDOrientation Orientation() const { return FUpDown->Orientation(); }
    void SetOrientation(TUDOrientation Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool Wrap() const { return FUpDown->Wrap(); }
    void SetWrap(bool Value) { FUpDown->SetWrap(Value); }
    TMyUpDown* UpDown() const { return FUpDown; }

    // The up-down position of an entry index and back.
    int PositionOf(int Index) const;
    int IndexOf(int Position) const;

    TUDClickEvent OnBtnClick;
    TNotifyEvent OnChange;
    TUDChangingEvent OnChanging;
    // NewValue is the index of the entry that would become current.
    TMyUDChangingEventEx OnChangingEx;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TDrawItemEvent OnDrawItem;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // Fires OnChange.
    virtual void Change();
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    struct TEntry {
        QString Text;
        void* Data = nullptr;
    };
    void ListChanged();
    void PositionButtons();

    TAlignment FAlignment = taLeftJustify;
    TMyUpDown* FUpDown;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    QList<TEntry> FItems;
    int FItemIndex = -1;
    bool FShowButtons = true;
    bool FSorted = false;
    TColor FColor;
};
