// What the edit helper asks of the properties panel and of the main window; both are installed by the program.
#pragma once

#include <QString>

class TFeldBasis;

// The object properties panel.
class TFieldPropsBasis {
public:
    virtual ~TFieldPropsBasis() = default;
    // Shows the property groups of one field.
    virtual void ShowProps(TFeldBasis* Feld) = 0;
    // Hides the groups and shows the empty text: several fields when Grouped, else no field when Editable, else a
    // field that cannot be edited.
    virtual void ShowPropsClear(bool Editable, bool Grouped) = 0;
};

// The main window as the edit helper sees it.
class TEditWindowBasis {
public:
    virtual ~TEditWindowBasis() = default;
    // The selection went away: the window refreshes the enabled state of its commands.
    virtual void SelectionCleared() = 0;
    // The status window with a counted progress, and hiding it again.
    virtual void ShowStatus(const QString& Msg, int MaxValue) = 0;
    virtual void HideStatus(bool NoAnimation) = 0;
};

// Nil until the program installs them; the edit helper then skips the calls.
extern TFieldPropsBasis* FieldProps;
extern TEditWindowBasis* EditWindow;
