// List templates: the built-in kinds, user templates with their formatting, rules, CSS text, streams and import.
#include "helpviewer/css/htmllists.h"

#include "helpviewer/css/fonttemplates.h"
#include "helpviewer/textroutines.h"

#include "foundation/filer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace helpviewer {

namespace {

// Indexed directly by THtmlListType, so the entries must stay in the order of the enum, and a new
// kind needs its keyword at the matching position.
const char* const listTypeKeywords[] = {"",
                                        "none",
                                        "decimal",
                                        "lower-roman",
                                        "upper-roman",
                                        "lower-alpha",
                                        "lower-latin",
                                        "upper-alpha",
                                        "upper-latin",
                                        "disc",
                                        "circle",
                                        "square"};

// The file's own name from a path of either kind of separator; nothing for "." or "..".
QString pictureFileName(const QString& path)
{
    // The later of the two separators counts: in "..\pics/dot.png" they stand at 2 and 7, so the
    // name starts at 8. With no separator both searches give -1, and -1 + 1 = 0 keeps the whole
    // string. A path ending in a separator gives an empty name.
    const QString name = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

} // namespace

QString HtmlListTypeKeyword(THtmlListType listType)
{
    // The bound keeps the table access in range; a value beyond hltSquare gives an empty keyword.
    return listType <= hltSquare ? QString::fromLatin1(listTypeKeywords[listType]) : QString();
}

// The name decides which sort of template arises. With a name it is a built-in one that takes the
// given class and has no formatting objects. Without a name it is a user template with default
// formatting; className is then ignored, and name and class stay empty until SetName.
THtmlListTempl::THtmlListTempl(THtmlListType listType, const QString& name, const QString& className)
    : FListType(listType)
{
    if (!name.isEmpty()) {
        FName = name;
        FCssName = className;
    } else {
        FFontInfo = std::make_unique<TFontInfo>();
        FParaStyle = std::make_unique<TParaStyle>();
    }
}

// Reads the fields in exactly the order in which writeRecord writes them; a change to one needs
// the same change in the other, or all that follows in the stream is misread.
THtmlListTempl::THtmlListTempl(TReader& reader, int fileVersion)
{
    const int32_t type = reader.ReadInteger();
    // The number comes from a stream and later serves as an index into the keyword table, so a
    // value outside the enum's range becomes hltNone.
    FListType = type >= hltVarious && type <= hltSquare ? THtmlListType(type) : hltNone;
    FName = reader.ReadString();
    FCssName = reader.ReadString();
    FStart = reader.ReadInteger();
    FGrafik = reader.ReadString();
    FEinzug = reader.ReadInteger();
    FFontInfo = std::make_unique<TFontInfo>(reader, fileVersion);
    FParaStyle = std::make_unique<TParaStyle>(reader, fileVersion);
}

THtmlListTempl::~THtmlListTempl() = default;

// A template not yet added to a collection has no owner; its class name is then checked against
// the global collection.
THtmlListTemplates& THtmlListTempl::collection() const
{
    return FOwner ? *FOwner : HtmlListTemplates();
}

void THtmlListTempl::SetName(const QString& value)
{
    if (value == FName)
        return;
    FName = value;
    // Only the first name creates a class. Later renames keep it, so lists in HTML text that
    // already carry the class still find their template.
    if (FCssName.isEmpty())
        FCssName = collection().UniqueCssName(value);
    // AddListTempl finds its place by binary search, which needs the list in name order, so a
    // rename must restore that order at once.
    if (FOwner)
        FOwner->sortNames();
}

void THtmlListTempl::UpdateCssName()
{
    // Unlike SetName, this replaces an existing class. It touches no HTML text, so lists that
    // carry the old class have to be updated separately.
    FCssName = collection().UniqueCssName(FName);
}

void THtmlListTempl::UpdateStart(THtmlElement& element) const
{
    // The start number is an attribute of the list element and not part of the text that AsText
    // builds, so it has to be set on each element.
    element.SetAttribute(QStringLiteral("start"), QString::number(FStart));
}

// Builds the declarations for one rule. absFolder picks the form of the picture's address: a real
// folder for display, or the "image:" form when it is empty. Only the latter reports the picture
// in usedImages, which may be null.
QString THtmlListTempl::AsText(bool cssFile, bool complete, const QString& absFolder, QStringList* usedImages) const
{
    // Mixed kinds have no single keyword, so neither a list type nor an indent is given out.
    if (FListType == hltVarious)
        return QStringLiteral(" ");
    QString text = QStringLiteral("list-style-type:") + HtmlListTypeKeyword(FListType) + QStringLiteral("; ");
    if (!FGrafik.isEmpty()) {
        if (!absFolder.isEmpty()) {
            // The folder and file name are joined as they are, so absFolder must already end with
            // a separator.
            text += QStringLiteral("list-style-image:url(") + absFolder + FGrafik + QStringLiteral("); ");
        } else {
            text += QStringLiteral("list-style-image:url(image:") + FGrafik + QStringLiteral("); ");
            if (usedImages)
                usedImages->append(FGrafik);
        }
    }
    // Built-in templates have no formatting and are skipped here. Testing FFontInfo alone is
    // enough, since both constructors create the two objects together or not at all.
    if (complete && FFontInfo)
        text += FFontInfo->AsText(cssFile) + FParaStyle->AsText(absFolder, cssFile, clNone);
    // The user's indent is added to a base that leaves room for the marker. With FEinzug = 2, a
    // numbered list gets 2 + 8 = 10ex, a bullet list with a picture 2 + 4 = 6ex, and anything else
    // 2 + 3 = 5ex.
    const int indent = FEinzug + (IsNumberedList() ? 8 : (IsBulletList() && !FGrafik.isEmpty() ? 4 : 3));
    return text + QStringLiteral("margin-left:") + QString::number(indent) + QStringLiteral("ex; ");
}

void THtmlListTempl::AddStyleRule(THtmlStyleSheet& styleSheet, const QString& absFolder) const
{
    // The selector is "ol." for bullet kinds too: the marker comes from list-style-type and not
    // from the element, and ExportTo likewise looks only at OL tags.
    styleSheet.AddRule(QStringLiteral("ol.") + FCssName, AsText(false, true, absFolder, nullptr), -1);
}

void THtmlListTempl::UpdateStyleSheet(THtmlDocument& document, const QString& absFolder) const
{
    // Replaces the text of a rule that is already there; when none is found, nothing is added.
    if (THtmlStyleRule* rule = FindStyleRule(document, QStringLiteral("OL.") + FCssName))
        rule->CssText = AsText(false, true, absFolder, nullptr);
}

void THtmlListTempl::WriteToCssFile(QStringList& cssLines, QStringList* usedImages) const
{
    // The empty folder selects the "image:" form, so the pictures are collected in usedImages. The
    // selector has no element name here, unlike in AddStyleRule.
    AppendCssRule(cssLines, u'.' + FCssName, AsText(true, true, QString(), usedImages));
}

// The picture is a parameter because Write stores the bare file name, while ExportTo stores a full
// path from which the importing side can copy the file.
void THtmlListTempl::writeRecord(TWriter& writer, const QString& picture) const
{
    writer.WriteInteger(int32_t(FListType));
    writer.WriteString(FName);
    writer.WriteString(FCssName);
    writer.WriteInteger(int32_t(FStart));
    writer.WriteString(picture);
    writer.WriteInteger(int32_t(FEinzug));
    // Only user templates are ever written, and they always have their formatting.
    FFontInfo->Write(writer);
    FParaStyle->Write(writer);
}

void THtmlListTempl::Write(TWriter& writer) const
{
    writeRecord(writer, FGrafik);
}

void THtmlListTempl::ExportTo(TWriter& writer, const QString& absFolder) const
{
    // An empty picture must stay empty; with the folder in front, it would look like a picture on
    // import.
    writeRecord(writer, FGrafik.isEmpty() ? QString() : absFolder + FGrafik);
}

// The result belongs to no collection yet, and its class is not compared with existing ones; the
// caller has to see to both.
std::unique_ptr<THtmlListTempl> THtmlListTempl::ImportFrom(TReader& reader, int fileVersion,
                                                           const QString& imagesFolder)
{
    auto templ = std::make_unique<THtmlListTempl>(reader, fileVersion);
    templ->placePicture(imagesFolder);
    return templ;
}

void THtmlListTempl::placePicture(const QString& imagesFolder)
{
    const QString source = FGrafik;
    // The name is cut down before any copying, so FGrafik never keeps a foreign path, even when
    // the source is missing or the copy fails. "C:\old\dot.png" becomes "dot.png" in every case.
    FGrafik = pictureFileName(source);
    if (!FGrafik.isEmpty() && !imagesFolder.isEmpty() && QFileInfo(source).isFile()) {
        // The copy goes into the images folder under the picture's own name, or a free variant of it.
        const QString placed = CopyFileToFolder(source, imagesFolder);
        // The copy may have been given another name to avoid a clash, so the name is taken from
        // the placed file.
        if (!placed.isEmpty())
            FGrafik = QFileInfo(placed).fileName();
    }
}

THtmlListTemplates::THtmlListTemplates()
{
    // The class names are fixed keys: DefaultNumberedListTempl and DefaultBulletListTempl look up
    // "decimal" and "disc". Name is the text shown to the user and must not be empty, or the
    // constructor would make a user template.
    struct TBuiltIn {
        THtmlListType Type;
        const char* CssName;
        const char* Name;
    };
    static const TBuiltIn builtIns[] = {
        {hltDecimal, "decimal", "1.,2.,3.,4. usw."},
        {hltDisc, "disc", "gefüllter Kreis"},
        {hltLowerRoman, "lower-roman", "i.,ii.,iii.,iv. usw."},
        {hltUpperRoman, "upper-roman", "I.,II.,III.,IV. usw."},
        {hltLowerAlpha, "lower-alpha", "a.,b.,c.,d. usw."},
        {hltUpperAlpha, "upper-alpha", "A.,B.,C.,D. usw."},
        {hltCircle, "circle", "leerer Kreis"},
        {hltSquare, "square", "Rechteck"},
    };
    for (const TBuiltIn& b : builtIns)
        AddListTempl(
            std::make_unique<THtmlListTempl>(b.Type, QString::fromUtf8(b.Name), QString::fromLatin1(b.CssName)));
}

THtmlListTemplates::~THtmlListTemplates() = default;

void THtmlListTemplates::sortNames()
{
    // The stable sort leaves templates with equal names in their previous order.
    std::stable_sort(FNames.begin(), FNames.end(),
                     [](const auto& a, const auto& b) { return CompareTextAscii(a->FName, b->FName) < 0; });
}

// Takes ownership and returns a pointer that stays valid until the template is deleted, since the
// vector moves only the unique pointers. Neither name nor class is checked for duplicates.
THtmlListTempl* THtmlListTemplates::AddListTempl(std::unique_ptr<THtmlListTempl> templ)
{
    THtmlListTempl* added = templ.get();
    added->FOwner = this;
    // upper_bound places a new template behind those with an equal name, so GetListTempl goes on
    // finding the earlier one.
    const auto at =
        std::upper_bound(FNames.begin(), FNames.end(), added->FName,
                         [](const QString& name, const auto& t) { return CompareTextAscii(name, t->FName) < 0; });
    FNames.insert(at, std::move(templ));
    return added;
}

// Frees the template if this collection holds it. The caller's pointer is set to null either way,
// but other copies of it are left dangling.
void THtmlListTemplates::DelListTempl(THtmlListTempl*& templ)
{
    std::erase_if(FNames, [&](const std::unique_ptr<THtmlListTempl>& t) { return t.get() == templ; });
    templ = nullptr;
}

// Built-in templates stay, because only the constructor creates them and the default lookups rely
// on them.
void THtmlListTemplates::Clear()
{
    std::erase_if(FNames, [](const std::unique_ptr<THtmlListTempl>& t) { return !t->IsStandard(); });
}

THtmlListTempl* THtmlListTemplates::FindCssName(const QString& cssName) const
{
    // The list is ordered by name and not by class, so this has to be a linear search.
    for (const auto& templ : FNames)
        if (CompareTextAscii(templ->FCssName, cssName) == 0)
            return templ.get();
    return nullptr;
}

THtmlListTempl* THtmlListTemplates::GetListTempl(const QString& name) const
{
    for (const auto& templ : FNames)
        if (CompareTextAscii(templ->FName, name) == 0)
            return templ.get();
    return nullptr;
}

QString THtmlListTemplates::GetListName(const QString& cssName) const
{
    const THtmlListTempl* templ = FindCssName(cssName);
    return templ ? templ->FName : QString();
}

bool THtmlListTemplates::NameExists(const QString& name, const THtmlListTempl* oldTempl) const
{
    const THtmlListTempl* found = GetListTempl(name);
    // oldTempl is the template being edited, whose own name is no conflict; with null, any match
    // counts.
    return found && found != oldTempl;
}

// Numbers are tried from 1 upwards: if "list" and "list1" are taken, the result is "list2".
// Built-in classes count as taken too.
QString THtmlListTemplates::UniqueCssName(const QString& name) const
{
    const QString base = MakeCssClassName(name);
    QString candidate = base;
    for (int n = 1; FindCssName(candidate); ++n)
        candidate = base + QString::number(n);
    return candidate;
}

// Two passes put the built-in templates, in parentheses, ahead of the user's own. The result is
// the index of the last built-in entry, so 2 after three of them and -1 if none was listed;
// exclude affects only the user templates.
int THtmlListTemplates::FillStrings(TStringObjects<THtmlListTempl>& strings, bool withStandard,
                                    const THtmlListTempl* exclude, bool bullets) const
{
    strings.clear();
    int last = -1;
    if (withStandard)
        for (const auto& templ : FNames)
            if (templ->IsStandard() && templ->IsBulletList() == bullets) {
                strings.append({u'(' + templ->FName + u')', templ.get()});
                last = int(strings.size()) - 1;
            }
    for (const auto& templ : FNames)
        if (!templ->IsStandard() && templ->IsBulletList() == bullets && templ.get() != exclude)
            strings.append({templ->FName, templ.get()});
    return last;
}

void THtmlListTemplates::AddStyleRules(THtmlDocument& document, const QString& absFolder) const
{
    // The current count as index puts the new sheet behind the existing ones, so its rules win
    // over earlier ones of equal specificity.
    THtmlStyleSheet& sheet = document.CreateStyleSheet(QString(), document.StyleSheetCount());
    for (const auto& templ : FNames)
        templ->AddStyleRule(sheet, absFolder);
}

void THtmlListTemplates::WriteToCssFile(QStringList& cssLines, QStringList* usedImages) const
{
    for (const auto& templ : FNames)
        templ->WriteToCssFile(cssLines, usedImages);
}

QString THtmlListTemplates::GetCssText(QStringList* usedImages) const
{
    QStringList lines;
    WriteToCssFile(lines, usedImages);
    return StringListText(lines);
}

// A true flag precedes each record and a false one ends the list. Templates already present are
// kept, so a caller that wants to replace them calls Clear first.
void THtmlListTemplates::Read(TReader& reader, int fileVersion)
{
    while (reader.ReadBoolean())
        AddListTempl(std::make_unique<THtmlListTempl>(reader, fileVersion));
}

void THtmlListTemplates::Write(TWriter& writer) const
{
    // Built-in templates are left out because the constructor recreates them; they also lack the
    // formatting objects that writeRecord dereferences.
    for (const auto& templ : FNames)
        if (!templ->IsStandard()) {
            writer.WriteBoolean(true);
            templ->Write(writer);
        }
    writer.WriteBoolean(false);
}

QString THtmlListTemplates::ExportTo(TWriter& writer, const QString& absFolder, const QString& htmlText) const
{
    // The tag walk serves only to visit each OL tag; every tag is handed back unchanged. A
    // template used by two lists is written twice, which ImportFrom absorbs by skipping a class it
    // already has.
    ChangeTemplateTags(htmlText, QStringLiteral("OL"), QStringLiteral("class="), [&](const QString& tag) {
        const THtmlListTempl* templ = FindCssName(TemplateClassValue(tag).remove(u'"'));
        if (templ && !templ->IsStandard()) {
            writer.WriteBoolean(true);
            templ->ExportTo(writer, absFolder);
        }
        return tag;
    });
    writer.WriteBoolean(false);
    return htmlText;
}

void THtmlListTemplates::ImportFrom(TReader& reader, int fileVersion, const QString& imagesFolder)
{
    while (reader.ReadBoolean()) {
        // The record must be read in full before deciding, or the reader would not stand at the
        // next flag after a skip.
        auto templ = std::make_unique<THtmlListTempl>(reader, fileVersion);
        if (FindCssName(templ->FCssName))
            continue; // the project's own template of that name wins
        // Done only after the class check, so a skipped template leaves no picture file behind.
        templ->placePicture(imagesFolder);
        AddListTempl(std::move(templ));
    }
}

THtmlListTemplates& HtmlListTemplates()
{
    // Created on the first call. The constructor runs inside this initialisation, so nothing it
    // calls may come back here; that is why a built-in template gets its class passed in and does
    // not use collection().
    static THtmlListTemplates templates;
    return templates;
}

THtmlListTempl* DefaultNumberedListTempl()
{
    // Searched by class, so the displayed name may change freely. The result is null if the
    // template has been deleted.
    return HtmlListTemplates().FindCssName(QStringLiteral("decimal"));
}

THtmlListTempl* DefaultBulletListTempl()
{
    return HtmlListTemplates().FindCssName(QStringLiteral("disc"));
}

} // namespace helpviewer
