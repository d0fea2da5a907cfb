// A sample panel whose font colour stays readable on its background.
#pragma once

class QWidget;

// Gives the panel a white background when its font colour is dark, else grey.
void SetContrastPanelColor(QWidget* Panel);
