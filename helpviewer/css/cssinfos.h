// The style-sheet data of a project: used colours, font and format templates, as one stream block and as CSS text.
#pragma once

#include "helpviewer/css/formattemplates.h"

#include <array>
#include <vector>

namespace helpviewer {

using TUsedColors = std::vector<TColor>;
constexpr int UsedColorListCount = 5;
using TUsedColorLists = std::array<TUsedColors, UsedColorListCount>;
TUsedColorLists& UsedColors();

class TCssInfos {
public:
    void AddStyleRules(const QString& imagesPath, THtmlDocument& document, TFormatTypes inType) const;
    // Empties the template lists and the colour lists; shortcuts and default templates stay.
    void Clear();
    void FillBuffer(QStringList& buffer, bool complete) const;
    QString GetCssText(bool complete) const;
    void WriteToCssFile(QStringList& fileText) const { FillBuffer(fileText, true); }
    void WriteToPreview(QStringList& htmlText) const;
    // Adds to the lists; it does not empty them first.
    void Read(TReader& reader, int fileVersion);
    void Write(TWriter& writer) const;
};

TCssInfos& CssInfos();

} // namespace helpviewer
