// The one place that knows which field type opens which dialog, for the main window's openers and page menus.
#pragma once

class QMenu;
class TFeldBasis;
class TPreviewBasis;

// Whether the field's type has a dialog here.
bool HasFeldDialog(const TFeldBasis* Feld);
// Opens the dialog of the field's type on the field (PageIndex below 0: the page used last); True when accepted.
// False for a type without a dialog.
bool ExecuteFeldDialog(TFeldBasis* Feld, TPreviewBasis* Preview, int PageIndex);
// Fills the main window's "&Eigenschaften" menu with the pages of the field type's dialog; False, and the menu
// untouched, for a type without one.
bool FillFeldPagesMenu(const TFeldBasis* Feld, QMenu* Item);
