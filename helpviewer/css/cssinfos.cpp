// Style-sheet data of a project and the CSS text of its page areas, body and templates.
#include "helpviewer/css/cssinfos.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

namespace helpviewer {

// Builds the CSS of a project from fixed page rules plus the shared font and format template
// lists, and saves or restores that data together with the used colours. TCssInfos has no fields
// of its own: its methods work on the lists returned by UsedColors, FontTemplates and
// FormatTemplates, so every instance would see the same data. FillBuffer is the one source of CSS
// text, behind GetCssText, WriteToCssFile and WriteToPreview. Read must take values in exactly the
// order Write puts them out.
TUsedColorLists& UsedColors()
{
    static TUsedColorLists lists;
    return lists;
}

TCssInfos& CssInfos()
{
    // The template objects come first, so they outlive this one.
    FontTemplShortcuts();
    // Built on the first call, after the template objects; function-local statics are destroyed in
    // reverse order of construction.
    static TCssInfos infos;
    return infos;
}

// Font rules go in ahead of format rules, the same order FillBuffer uses for the text form.
void TCssInfos::AddStyleRules(const QString& imagesPath, THtmlDocument& document, TFormatTypes inType) const
{
    FontTemplates().AddStyleRules(document);
    FormatTemplates().AddStyleRules(imagesPath, document, inType);
}

void TCssInfos::Clear()
{
    FontTemplates().Clear();
    FormatTemplates().Clear();
    // Each colour list is emptied, but the array keeps its fixed number of lists, which Read and
    // Write rely on.
    for (TUsedColors& colors : UsedColors())
        colors.clear();
}

// Appends to the buffer without clearing it, so WriteToPreview can put its opening tag in first.
void TCssInfos::FillBuffer(QStringList& buffer, bool complete) const
{
    if (complete) {
        buffer << QStringLiteral("div#main {") << QStringLiteral("  padding-top: 5px;")
               << QStringLiteral("  padding-bottom: 5px;") << QStringLiteral("  padding-left: 10px;")
               << QStringLiteral("  overflow:auto;") << QStringLiteral("  height:90%;") << QStringLiteral("}")
               << QString();
        buffer << QStringLiteral("div#banner {") << QStringLiteral("  padding-top: 2px;")
               << QStringLiteral("  padding-bottom: 2px;") << QStringLiteral("  padding-left: 10px;")
               << QStringLiteral("  height:1%;") << QStringLiteral("  width:100%;")
               << QStringLiteral("  border-width: 1px;") << QStringLiteral("  border-style: none none solid none;")
               << QStringLiteral("}") << QString();
        buffer << QStringLiteral("div#footer {") << QStringLiteral("  padding-top: 2px;")
               << QStringLiteral("  padding-bottom: 2px;") << QStringLiteral("  padding-left: 10px;")
               << QStringLiteral("  height:1%;") << QStringLiteral("  width:100%;")
               << QStringLiteral("  border-width: 1px;") << QStringLiteral("  border-style: solid none none none;")
               << QStringLiteral("}") << QString();
    }
    buffer << QStringLiteral("body {") << QStringLiteral("  font-family: Arial, sans-serif;")
           << QStringLiteral("  font-size: 10pt;") << QStringLiteral("  margin: 0;");
    // In the complete form the body itself does not scroll, because div#main above has its own
    // overflow:auto. Without those areas the body has to do the scrolling and supply the padding.
    if (complete)
        buffer << QStringLiteral("  padding: 0;") << QStringLiteral("  overflow: hidden;");
    else
        buffer << QStringLiteral("  padding: 10px;") << QStringLiteral("  overflow: auto;");
    buffer << QStringLiteral("}") << QStringLiteral("table {font-size:100%;}") << QString();
    if (complete) {
        FontTemplates().WriteToCssFile(buffer);
        FormatTemplates().WriteToCssFile(buffer);
    }
}

QString TCssInfos::GetCssText(bool complete) const
{
    QStringList buffer;
    FillBuffer(buffer, complete);
    return StringListText(buffer);
}

void TCssInfos::WriteToPreview(QStringList& htmlText) const
{
    htmlText.append(QStringLiteral("<style>"));
    FillBuffer(htmlText, true);
    htmlText.append(QStringLiteral("</style>"));
}

void TCssInfos::Read(TReader& reader, int fileVersion)
{
    for (TUsedColors& colors : UsedColors()) {
        const int32_t count = reader.ReadInteger();
        // Must come before assign, where a negative count would turn into a huge size_t.
        if (count < 0)
            throw EReadError(errmsg::ReadError());
        // An Integer takes at least its tag and one byte.
        reader.CheckCount(count, 2);
        // Replaces what the list held before, so colours do not pile up over repeated reads.
        colors.assign(size_t(count), clDefault);
        for (TColor& color : colors)
            color = TColor(reader.ReadInteger());
    }
    FontTemplates().Read(reader, fileVersion);
    FormatTemplates().Read(reader, fileVersion);
}

void TCssInfos::Write(TWriter& writer) const
{
    // Each list is stored as its length followed by its colours. The number of lists is not
    // stored, so changing UsedColorListCount changes the stream layout.
    for (const TUsedColors& colors : UsedColors()) {
        writer.WriteInteger(int32_t(colors.size()));
        for (TColor color : colors)
            writer.WriteInteger(int32_t(color));
    }
    FontTemplates().Write(writer);
    FormatTemplates().Write(writer);
}

} // namespace helpviewer
