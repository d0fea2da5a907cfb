// What the document needs of the main window and its object overview: page switching, layer panel changes,
// field selection and the state of a running drag. The program's main window implements it.
#pragma once

class TFeldBasis;
class TLayer;
class TLayoutSeite;

class TMainWindowBasis {
public:
    virtual ~TMainWindowBasis() = default;

    // The page's layer list becomes the active one (SetAktLayers); returns when done.
    virtual void ActivatePageLayers(TLayoutSeite* Seite) = 0;
    // Makes the page current when it is not: its layers, grid and guide lines become the active ones and no area
    // is shown alone; page display and action states follow. Returns when done.
    virtual void ActivatePage(TLayoutSeite* Seite) = 0;

    // The object overview: shows a new layer, active (with FieldsFromLayer's fields copied when given), or
    // deletes a layer through the active layer list; both update the layer buttons and repaint.
    virtual void AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer) = 0;
    virtual void DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer) = 0;

    // Selects a field: toggles it out of a multiple selection, selects it again, or (DoEdit) opens its
    // properties on a second click.
    virtual void ChangeFeld(TFeldBasis* NewFeld, bool ClearSelBuffer, bool DoMark, bool DoEdit) = 0;

    // Whether focus frames are redrawn around size and angle changes instead of the selection marks.
    virtual bool PreviewUpdate() const = 0;
    // Repaints the layout window.
    virtual void LayoutUpdate() = 0;

    // Set once a drag or key repeat recorded its move (size) step; the window clears them when it ends.
    bool MoveRecorded = false;
    bool SizeRecorded = false;
};

// The program's main window, nil while it does not exist (and in tests that do not install one).
extern TMainWindowBasis* FrmMain;
