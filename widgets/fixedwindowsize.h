// Windows with a dialog border: their user cannot resize them, the program can.
#pragma once

#include <QSize>

class QWidget;

// Gives Window the size Size, grown where its layout needs more, and keeps it there: its least and its greatest size
// are that size, so the window manager offers no border or handle to drag (and draws none). The program sizes the
// window again by calling this once more; a plain resize() stays within the bounds of the last call. Content that
// comes to need more room later (a longer text, controls shown) grows the window as far as it needs.
void SetFixedWindowSize(QWidget* Window, QSize Size);
