// The printer's papers in a data combo box, valued by their paper codes.
#include "printui/papercombo.h"

#include "platform/printer.h"
#include "widgets/datacombobox.h"

#include <cstdint>

namespace {

// An entry carries its paper code as data (the printer's records go when it reads its papers anew) and its sheet
// format in this role.
constexpr int SheetSizeRole = Qt::UserRole + 1;

int codeOf(void* data)
{
    return int(reinterpret_cast<intptr_t>(data));
}

} // namespace

void FillPaperSizes(TDataComboBox* ComboBox, bool NurDINFormate)
{
    if (!ComboBox)
        return;
    if (!ComboBox->OnGetValue)
        ComboBox->OnGetValue = [](QWidget*, void* Data, int& Value) { Value = codeOf(Data); };
    if (!ComboBox->OnSetValue)
        ComboBox->OnSetValue = [](QWidget*, void* Data, int Value, bool& Match) {
            Match = Data && codeOf(Data) == Value;
        };
    const int current = ComboBox->currentIndex();
    const QVariant remembered = current >= 0 ? ComboBox->itemData(current, SheetSizeRole) : QVariant();

    QStringList names;
    std::vector<const TPaperSize*> records;
    OrvPrinters::Printer()->FillPaperSizes(names, records, NurDINFormate);
    ComboBox->clear();
    for (int i = 0; i < names.size(); ++i) {
        const TPaperSize& paper = *records[size_t(i)];
        ComboBox->AddItem(names[i], reinterpret_cast<void*>(intptr_t(paper.psPaperSize)));
        ComboBox->setItemData(i, int(paper.psSheetSize), SheetSizeRole);
    }
    if (!remembered.isValid())
        return;
    const int index = ComboBox->findData(remembered, SheetSizeRole);
    if (index >= 0)
        ComboBox->setCurrentIndex(index);
}
