// The program-wide current objects of the layout window that editing and painting read.
#pragma once

#include "foundation/savedvalues.h"
#include "foundation/zentral.h"

class TEditHelper;
class TFuehrungslinien;
class TFeldBasis;
class TFeldInspektorBasis;
class TFelderBasis;
class TGitter;
class TLayer;
class TLayers;
class TLayoutBasis;
class TLayoutBereich;
class TUndoRedo;

// The program's layout document (the card layout); field records look their areas up in it.
extern TLayoutBasis* Layout;
// The area the layout window shows alone, nil while a whole page is shown.
extern TLayoutBereich* AktBereich;
// The current field, normally the first selected one; nil when none.
extern TFeldBasis* AktFeld;
// The field the last hit test found again under the mouse (a click on the current field); the main window
// switches the selection to it on mouse release. Nil when the last click missed the current field.
extern TFeldBasis* PrevHitFeld;
// The program's field list, which owns every field; the field library installs it at start.
extern TFelderBasis* Felder;
// The object overview window, nil while it does not exist.
extern TFeldInspektorBasis* FrmFeldInspektor;
// The program's undo manager, nil until the program made it.
extern TUndoRedo* UndoRedo;
// The layer list of the shown page, nil while none is shown.
extern TLayers* AktLayers;
// The snap grid of the shown page, nil while none is shown.
extern TGitter* AktGitter;
// The guide lines of the shown page, nil while none is shown.
extern TFuehrungslinien* AktFuehrungslinien;
// The program's selection and editing helper.
extern TEditHelper* EditHelper;

// The text path or text rectangle of the current field is being edited in the layout window.
extern bool EditTextPathAktiv;
extern bool EditTextRectAktiv;
// The mouse cursor the layout window shows, by the numbers the program registers its cursors under; the window
// applies it.
extern int ScreenCursor;
constexpr int crDefault = 0;
constexpr int crHourGlass = -11;
// The splitter cursors the text-rectangle edges show.
constexpr int crHSplit = -14;
constexpr int crVSplit = -15;
constexpr int CR_MOVE = 100;
constexpr int CR_AddCtrlPtr = 202;  // a point can be added here
constexpr int CR_DelCtrlPtr = 203;  // the point under the mouse can be deleted
constexpr int CR_MoveCtrlPtr = 204; // the point under the mouse can be moved
constexpr int CR_VertCtrlPtr = 205; // an end point can be moved
constexpr int CR_LineRotate = 206;
constexpr int CR_LineMove = 207;
constexpr int CR_LineHMove = 208;
constexpr int CR_LineVMove = 209;

// The active layer of the shown page, nil without one.
TLayer* GetAktLayer();

// Puts the current document back as it was when the scope ends: the program-wide objects above, the editing
// switches, the cursor and the modified flag (its file name is kept with the folders: TFolderGuard). Declared
// after the objects whose addresses a scope installs, it puts the values back before those objects go.
class TCurrentDocumentGuard
    : TSavedValues<TLayoutBasis*, TLayoutBereich*, TFeldBasis*, TFeldBasis*, TFelderBasis*, TFeldInspektorBasis*,
                   TUndoRedo*, TLayers*, TGitter*, TFuehrungslinien*, TEditHelper*, bool, bool, int, bool> {
public:
    TCurrentDocumentGuard()
        : TSavedValues(Layout, AktBereich, AktFeld, PrevHitFeld, Felder, FrmFeldInspektor, UndoRedo, AktLayers,
                       AktGitter, AktFuehrungslinien, EditHelper, EditTextPathAktiv, EditTextRectAktiv, ScreenCursor,
                       LayoutModified)
    {
    }
};
