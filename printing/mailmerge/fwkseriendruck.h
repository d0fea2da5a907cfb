// The program's mail-merge data source with envelope printing: the envelope formats, where an envelope lies on
// the sheet for each way of feeding it, one envelope's painting and the run over all filtered records.
#pragma once

#include "printing/mailmerge/seriendruckinfo.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <functional>

class QFont;
class QPainter;
class TParamDialog;

// One envelope format; efBreite is the long side, both in tenths of a millimetre.
struct TEnvFormat {
    QString efName;
    int efBreite = 0;
    int efHoehe = 0;
};

constexpr int EnvFormatCount = 8;
constexpr int EnvFeedCount = 18;

// The formats in the order UmsFormat counts them.
const std::array<TEnvFormat, EnvFormatCount>& EnvFormats();
// The format a stored UmsFormat stands for: one outside the table counts as the default C6.
int EnvFormatIndex(int Format);

// The font of an envelope text at a size in tenths of a millimetre: abs(points) × 254 / 72, rounded half to even.
QFont EnvelopeFont(const TFontDesc& Font);

class TFWKSeriendruckInfo : public TSeriendruckInfo {
public:
    // The confirmation between hand-fed envelopes ("Bestätigung!", Yes and Cancel); unset, the run goes on.
    TParamDialog* DlgBestaetigung = nullptr;
    // Asks for the file a run on the PDF printer writes; unset or empty, nothing is printed.
    std::function<QString()> AskPdfFileName;

    // The envelope on a sheet of that size for a format and a feed position; a position outside 0 to 17 puts it at
    // (0, 0), a format outside the table counts as the default C6.
    static TRect GetEnvelopeRect(int Format, int Einzug, int SheetWidth, int SheetHeight);
    // The same for UmsFormat and UmsEinzug on the program's printer as its orientation stands.
    TRect GetEnvelopeRect() const;
    // One envelope for a row of the table on a painter in tenths of a millimetre from the sheet's corner.
    virtual void PrintEnvelope(int RecNo, QPainter& Painter) const;
    // One envelope per record of the filtered list; False, printing nothing, when the list is empty.
    bool DruckeUmschlaege();

private:
    void printAutomatic(int Count, const QString& PdfFile);
    void printManual(int Count);
    void printOne(int Position);
};

// The program's mail-merge object: created at the first call and installed as the program's data source
// (SetSeriendruckInfo); it lives until the program ends.
TFWKSeriendruckInfo& FWKSeriendruckInfo();
