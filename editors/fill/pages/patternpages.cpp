// Installs the hooks of the pattern pages.
#include "editors/fill/pages/patternpages.h"

void InstallPatternPages()
{
    InstallFlowerPage();
    InstallStarPage();
    InstallCirclesPage();
    InstallRaysPage();
    InstallRautenPage();
    InstallStripesPage();
    InstallVichyPage();
    InstallTartanPage();
    InstallThreadsPage();
    InstallTexturePage();
    InstallShapesPage();
    InstallXmasStarPage();
    InstallKonfettiPage();
    InstallQuadratePage();
}
