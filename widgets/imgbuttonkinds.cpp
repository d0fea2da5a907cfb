// The table of the 88 button kinds.
#include "widgets/imgbuttonkinds.h"

#include "widgets/modalresults.h"

#include <array>

namespace {

// Supplies the presets and names of the button kinds from two constant tables, each indexed by the
// enum value. A kind added or moved in the enum needs the same change in both tables: a surplus
// entry does not compile, but a missing one is silently filled with zeros and a swapped one gives
// wrong presets. The lookups share one rule for values out of range, which fall back to entry 0,
// bkCustom. Modal results do not identify a kind, since bkDelete and bkErase both give 17. From
// bkColor on the result is the enum value plus 2, as in 19 to 21 and 87 to 89. The button derives
// the standard image from the enum value too, so the order also decides the pictures.
constexpr std::array<TImgButtonKindInfo, ImgButtonKindCount> Kinds = {{
    {u"", mrNone, krNone},
    {u"OK", mrOk, krDefault},
    {u"Abbrechen", mrCancel, krCancel},
    {u"Hilfe", mrHelp, krNone},
    {u"Ja", mrYes, krDefault},
    {u"Nein", mrNo, krCancel},
    {u"Schließen", mrClose, krNone},
    {u"Abbrechen", mrAbort, krNone},
    {u"Wiederholen", mrRetry, krNone},
    {u"Ignorieren", mrIgnore, krNone},
    {u"Alle", mrAll, krNone},
    {u"Zurück", 15, krNone},
    {u"Beenden", 16, krNone},
    {u"Entfernen", 17, krNone},
    {u"Löschen", 17, krNone},
    {u"Neu", 18, krNone},
    {u"Bearbeiten", 19, krNone},
    {u"Infos", 20, krNone},
    {u"Hilfe", mrHelp, krNone},
    {u"Farbe", 21, krNone},
    {u"Infos", 22, krNone},
    {u"", 23, krNone},
    {u"", 24, krNone},
    {u"", 25, krNone},
    {u"", 26, krNone},
    {u"", 27, krNone},
    {u"", 28, krNone},
    {u"Drucken", 29, krNone},
    {u"Drucker auswählen", 30, krNone},
    {u"Drucker einrichten", 31, krNone},
    {u"Druck starten", 32, krNone},
    {u"Optionen", 33, krNone},
    {u"Schrift auswählen", 34, krNone},
    {u"", 35, krNone},
    {u"", 36, krNone},
    {u"Neu", 37, krNone},
    {u"Öffnen... ", 38, krNone},
    {u"Speichern", 39, krNone},
    {u"Speichern unter...", 40, krNone},
    {u"Rückgängig", 41, krNone},
    {u"Ausschneiden", 42, krNone},
    {u"Kopieren", 43, krNone},
    {u"Einfügen", 44, krNone},
    {u"", 45, krNone},
    {u"", 46, krNone},
    {u"Löschen", 47, krNone},
    {u"Wiederholen", 48, krNone},
    {u"Aktualisieren", 49, krNone},
    {u"Sortieren", 50, krNone},
    {u"Neuen Ordner", 51, krNone},
    {u"Ordner auswählen", 52, krNone},
    {u"Hilfe-Inhalt", 53, krNone},
    {u"Optionen", 54, krNone},
    {u"Optionen", 55, krNone},
    {u"Zurück", 56, krNone},
    {u"Bild", 57, krNone},
    {u"Bild hizufügen", 58, krNone},
    {u"Bild entfernen", 59, krNone},
    {u"Bild bearbeiten", 60, krNone},
    {u"Scanner", 61, krNone},
    {u"", 62, krNone},
    {u"", 63, krNone},
    {u"", 64, krNone},
    {u"", 65, krNone},
    {u"Hineinzoomen", 66, krNone},
    {u"Herauszoomen", 67, krNone},
    {u"", 68, krNone},
    {u"", 69, krNone},
    {u"Aktualisieren", 70, krNone},
    {u"Aktualisieren", 71, krNone},
    {u"Ersetzen", 72, krNone},
    {u"", 73, krNone},
    {u"Download", 74, krNone},
    {u"Download", 75, krNone},
    {u"Zustimmen", 76, krNone},
    {u"Ablehnen", 77, krNone},
    {u"Werkzeuge", 78, krNone},
    {u"Ausführen", 79, krNone},
    {u"Weiter", 80, krNone},
    {u"Weiter", 81, krNone},
    {u"Weiter", 82, krNone},
    {u"Einstellungen", 83, krNone},
    {u"Piktogramm", 84, krNone},
    {u"Piktogramm hizufügen", 85, krNone},
    {u"Piktogramm entfernen", 86, krNone},
    {u"Piktogramm bearbeiten", 87, krNone},
    {u"Piktogramm laden", 88, krNone},
    {u"Alles auswählen", 89, krNone},
}};

// Same order as the enum, so entry 4 is "bkYes". A missing name at the end would be a null
// pointer, which KindName would return as an empty string.
constexpr std::array<const char*, ImgButtonKindCount> Names = {
    "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll",
    "bkBack", "bkExit", "bkDelete", "bkErase", "bkNew", "bkEdit", "bkInfo", "bkHelpNew", "bkColor", "bkQuestion",
    "bkChkMarkGreen", "bkChkMarkYellow", "bkArrowUp", "bkArrowDown", "bkArrowLeft", "bkArrowRight",
    "bkPrinter", "bkPrntChoise", "bkPrntProp", "bkStartPrint", "bkOptions", "bkFont", "bkArrowTop", "bkArrowBottom",
    "bkFileNew", "bkFileOpen", "bkFileSave", "bkFileAs", "bkUndo", "bkCut", "bkCopy", "bkPaste", "bkArrowStart",
    "bkArrowEnd", "bkEditDelete", "bkRedo", "bkRefresh", "bkAlphaSort", "bkFolderNew", "bkFolderFind",
    "bkHelpContext", "bkOptions2", "bkOptions3", "bkGoBack", "bkImage", "bkImageAdd", "bkImageDel", "bkImageEdit",
    "bkScanner", "bkDblArrowLeft", "bkDblArrowRight", "bkDblArrowUp", "bkDblArrowDown", "bkZoomIn", "bkZoomOut",
    "bkYellowStar", "bkBlueChkMark", "bkRefresh2", "bkRefresh3", "bkReplace", "bkYellowRefresh", "bkDownload1",
    "bkDownload2", "bkThumbUp", "bkThumbDown", "bkTools", "bkAction", "bkContinueGreen", "bkContinueBlue",
    "bkContinueLightBlue", "bkTools2", "bkPicture", "bkPictureAdd", "bkPictureDel", "bkPictureEdit",
    "bkPictureLoad", "bkSelectAll",
};

} // namespace

const TImgButtonKindInfo& ImgButtonKindInfo(TImgButtonKind Kind)
{
    // The enum can hold any int, for example one cast from stored data, so -1 or 88 is caught here
    // and answered with the bkCustom entry. The returned reference points into the constant table
    // and stays valid for the whole run.
    const int index = int(Kind);
    return Kinds[size_t(index >= 0 && index < ImgButtonKindCount ? index : 0)];
}

QString KindCaption(TImgButtonKind Kind)
{
    // Kinds without a caption give an empty string, so SetKind clears the button's text for them
    // unless it is loading a stored one.
    return QString::fromUtf16(ImgButtonKindInfo(Kind).Caption);
}

int KindModalResult(TImgButtonKind Kind)
{
    // An unknown kind gives mrNone, with which a click does not end the dialog.
    return ImgButtonKindInfo(Kind).ModalResult;
}

QString KindName(TImgButtonKind Kind)
{
    // Names is a table of its own, so the range check is repeated here; an unknown kind is called
    // "bkCustom".
    const int index = int(Kind);
    return QString::fromLatin1(Names[size_t(index >= 0 && index < ImgButtonKindCount ? index : 0)]);
}
