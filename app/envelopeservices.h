// What envelope runs need of the main program: its mail-merge object, the question between hand-fed envelopes
// and the name of the PDF file a run writes.
#pragma once

class QWidget;

// Installs the program's mail-merge object with its confirmation dialog (owned by MainWindow) and PDF file request.
void InstallEnvelopeServices(QWidget* MainWindow);
