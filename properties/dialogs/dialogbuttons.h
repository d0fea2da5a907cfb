// The closing buttons of the frame dialogs: "&Übernehmen", "&Verwerfen" and "&Hilfe".
#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

struct TDialogButtons {
    QPushButton* Uebernehmen;
    QPushButton* Verwerfen;
    QPushButton* Hilfe;
};

// Adds the three to Row: "&Übernehmen" the default (modal result yes), "&Verwerfen" the cancel button (no),
// "&Hilfe" showing the topic of HelpContext.
TDialogButtons AddDialogButtons(QDialog* Dialog, QBoxLayout* Row, int HelpContext);
