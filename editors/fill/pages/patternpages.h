// The pattern pages of the fill dialog: each installs the hook that builds and loads its sheet.
#pragma once

void InstallFlowerPage();
void InstallStarPage();
void InstallCirclesPage();
void InstallRaysPage();
void InstallRautenPage();
void InstallStripesPage();
void InstallVichyPage();
void InstallTartanPage();
void InstallThreadsPage();
void InstallTexturePage();
void InstallShapesPage();
void InstallXmasStarPage();
void InstallKonfettiPage();
void InstallQuadratePage();
void InstallTilesPage();
// Every page; called at start-up, before the fill dialog is first used. Later calls do nothing.
void InstallPatternPages();
