// The program-wide settings a bench that opens the main window sets first, as the program's start does: the
// allocator's settings, field shadows, the panel group section, the dialog runner, the product texts and an options
// file in Folder.
#pragma once

#include "app/fwkfieldprops.h"
#include "fields/card/kartentypes.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "platform/heappolicy.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/modaldialog.h"

#include <QComboBox>
#include <QDir>

// The options file the program reads at start (OptionsFileName): the data folder Root, with its folders made so that
// the start-up does not ask for one, and the news shown.
inline void WriteStartOptions(const QString& Root)
{
    TProgOptionen& options = GetProgOptionen();
    options.ReadOptions(OptionsFileName);
    RootPath = Root;
    for (const char* sub : {"Daten", "Layouts"})
        QDir().mkpath(RootPath + QLatin1String(sub));
    options.WriteRootPath();
    options.WriteNewFunc(3);
    options.WriteOptions();
    options.UpdateFile();
}

inline void PrepareProgramStart(const QDir& Folder, TModalRunner& Runner)
{
    SetProgramHeapPolicy();
    InstallFeldSchatten();
    FWKFieldProps();
    SetModalRunner(&Runner);
    ProgTitle = QStringLiteral("Festwerk 5.01");
    LayoutExt = QStringLiteral(".fwl");
    WriteProgVersion = 19;
    OptionsFileName = Folder.filePath(QStringLiteral("FWK.opt"));
    WriteStartOptions(Folder.filePath(QStringLiteral("Festwerk/")));
    FreeProgOptionen();
}

// The card dialog answers with A4 portrait; every other dialog is cancelled.
class A4CardRunner : public TModalRunner {
public:
    int RunModal(QDialog* Dialog) override
    {
        if (auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog)) {
            card->CBKartenArt->setCurrentIndex(card->CBKartenArt->findData(int(kaA4_A4_Hochformat)));
            return 6;
        }
        return 2;
    }
};
