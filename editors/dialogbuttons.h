// The button row at the bottom right of the editors' dialogs.
#pragma once

#include <QString>

class QBoxLayout;
class QWidget;
class TImgButton;

// A button named Name with its caption, appended to Row; a modal result of 0 closes nothing.
TImgButton* AddDialogButton(QWidget* Parent, QBoxLayout* Row, const char* Name, const QString& Caption,
                            int ModalResult = 0, bool Default = false, bool Cancel = false);
