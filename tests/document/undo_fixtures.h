// A layout of editing pages (in the page pool, with layers, grid and guide lines) and a main window stand-in for
// the tests of the undo manager and the program's edit helper.
#pragma once

#include "tests/document/layer_fixtures.h"

#include "document/docstate.h"
#include "document/layout/layoutbasis.h"
#include "document/mainwindowbasis.h"

#include <QList>
#include <QString>

#include <ostream>

class TLayoutSeite;

// Readable strings in failure messages.
inline void PrintTo(const QString& Text, std::ostream* os)
{
    *os << '"' << Text.toStdString() << '"';
}

namespace doctest {

// Sheet kind 0 with editing pages of two areas each (2000 × 1500).
class PageLayout : public TLayoutBasis {
public:
    PageLayout(TPreviewBasis* Preview, int Pages);
    TLayoutBereich* GetBereichAlt(int Bereich) const override { return GetBereich(0, 0, Bereich - 1); }
    std::unique_ptr<TLayoutBasis> Clone() const override;
    TLayoutSeite* Page(int Index) const;
    TLayoutBereich* Area(int Page, int Typ) const { return GetBereich(0, Page, Typ); }

    // Counts the layouts laid out again after their values were restored.
    int Restored = 0;

protected:
    void ValuesRestored() override { ++Restored; }
};

// What the main window does on the document's requests, and what it was asked.
class TestMainWindow : public TMainWindowBasis {
public:
    void ActivatePageLayers(TLayoutSeite* Seite) override;
    void ActivatePage(TLayoutSeite* Seite) override;
    void AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer) override;
    void DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer) override;
    void ChangeFeld(TFeldBasis* NewFeld, bool ClearSelBuffer, bool DoMark, bool DoEdit) override;
    bool PreviewUpdate() const override { return FPreviewUpdate; }
    void LayoutUpdate() override { ++Updates; }

    bool FPreviewUpdate = false;
    int Updates = 0;
    QList<TLayoutSeite*> LayerRequests;
    QList<TLayoutSeite*> PageRequests;
    QList<QList<bool>> ChangeFeldFlags;
};

// Installs the main window stand-in and shows a page of a layout (its layers, grid and guide lines active).
class UndoEnv {
public:
    explicit UndoEnv(int Pages = 2);
    ~UndoEnv();
    UndoEnv(const UndoEnv&) = delete;
    UndoEnv& operator=(const UndoEnv&) = delete;

    // A 300 × 200 field in area 0 of a page, on the given layer (the active one when nil).
    TestFeld* Field(int Page, float X, float Y, TLayer* Layer = nullptr);
    TLayer* Layer(int Page, int Index) const;
    TLayers* Layers(int Page) const;
    // Everything undo may change on a page: layers in order with their settings and fields (ID, text, place,
    // size, selection, group members), the active layer, the grid, the guide lines and the active line.
    QString State(int Page) const;

    LayerEnv env{true};
    TestPreview preview{100, 1};
    PageLayout layout;
    TestMainWindow main;
    QList<TFeldBasis*> sel;
    const TCurrentDocumentGuard document;
};

} // namespace doctest
