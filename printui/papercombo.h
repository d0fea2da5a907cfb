// The papers of the program's printer in a choice list.
#pragma once

class TDataComboBox;

// Fills the box with the printer's papers of the sheet table (NurDINFormate is taken for what it says: False lists
// every paper); an entry's value is its paper code. The sheet format chosen before stays chosen where it is there.
void FillPaperSizes(TDataComboBox* ComboBox, bool NurDINFormate);
