// Installs the hooks of the pattern pages.
#include "editors/fill/pages/patternpages.h"

void InstallPatternPages()
{
    // A hook replaced while the dialog exists would leave the dialog's controls bound to the one released.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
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
    InstallTilesPage();
}
