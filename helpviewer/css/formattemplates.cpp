// Format templates: kinds, defaults, numbering, look-ups, rules and CSS text, template classes and the global file.
#include "helpviewer/css/formattemplates.h"

#include "helpviewer/spell/languages.h"
#include "helpviewer/textroutines.h"

#include "foundation/filer.h"

#include <algorithm>

namespace helpviewer {

namespace {

// Paragraph styles of global files of version 1 have the old layout.
constexpr int OldParaStyleVersion = 4;
// Given to the template reader as its file version when the global file has version 2, the one
// SaveGlobal writes.
constexpr int CurrentParaStyleVersion = 5;

bool inFormatTypes(TFormatTypes types, TFormatType type)
{
    return (types & FormatTypeBit(type)) != 0;
}

// The kind is compared first, so templates of one kind stand together in FNames, and the same name
// may occur once in each kind without the entries mixing.
bool formatNameLess(const TFormatTempl* a, const TFormatTempl* b)
{
    if (a->FormatType() != b->FormatType())
        return a->FormatType() < b->FormatType();
    return CompareTextAscii(a->DisplName(), b->DisplName()) < 0;
}

} // namespace

TFormatTempl::TFormatTempl(TFormatType formatType)
    : FFormatType(formatType), FFontInfo(std::make_unique<TFontInfo>(formatType == ftPopup || formatType == ftTooltip)),
      FParaStyle(std::make_unique<TParaStyle>())
{
    // Popups and tooltips start with a look of their own: white background, a solid black border
    // one pixel wide, and padding of 2 on each side. Other kinds keep what TFontInfo and
    // TParaStyle set up.
    if (formatType == ftPopup || formatType == ftTooltip) {
        FParaStyle->SetBgColor(clWhite);
        TBorder* border = FParaStyle->CreateBorder();
        border->Boxed = true;
        border->Width = THtmlValue{hvtPixel, 1.0f};
        border->Color = clBlack;
        border->Style = bsSolid;
        for (int side = 0; side < BoxSideCount; ++side)
            FParaStyle->SetPadding(TBoxSides(side), 2.0f);
    }
}

TFormatTempl::TFormatTempl(const QString& name, const THtmlStyle& style, TFormatType formatType)
    : FName(name), FFormatType(formatType), FFontInfo(std::make_unique<TFontInfo>(false)),
      FParaStyle(std::make_unique<TParaStyle>())
{
    FParaStyle->GetFromStyle(style);
    FFontInfo->GetFromStyle(style);
}

TFormatTempl::TFormatTempl(TReader& reader, int fileVersion)
{
    FIntID = reader.ReadInteger();
    const int32_t type = reader.ReadInteger();
    // A number outside the range from ftUnknown to ftTextteil becomes ftUnknown, so a stray value
    // in a file never turns into an invalid kind. The fields are read in the order in which Write
    // puts them.
    FFormatType = type >= ftUnknown && type <= ftTextteil ? TFormatType(type) : ftUnknown;
    FName = reader.ReadString();
    FFontInfo = std::make_unique<TFontInfo>(reader, fileVersion);
    FParaStyle = std::make_unique<TParaStyle>(reader, fileVersion);
}

TFormatTempl::TFormatTempl(const TFormatTempl* source, TFormatType formatType)
{
    Copy(source);
    // Copy has taken over the source's ID too. The 0 marks the copy as unnumbered, so that
    // AddFormatTempl gives it an ID of its own.
    FIntID = 0;
    // ftUnknown means "keep the kind of the source".
    if (formatType != ftUnknown)
        FFormatType = formatType;
}

std::unique_ptr<TFormatTempl> TFormatTempl::CreateDefault(TFormatType formatType)
{
    auto templ = std::make_unique<TFormatTempl>(formatType);
    templ->FName = QStringLiteral("(Standard)");
    return templ;
}

TFormatTempl::~TFormatTempl() = default;

void TFormatTempl::AddStyleRule(const QString& imagesPath, THtmlStyleSheet& styleSheet) const
{
    styleSheet.AddRule(QStringLiteral(".") + CssName(), AsText(imagesPath, false, false), -1);
}

QString TFormatTempl::AsText(const QString& imagesPath, bool cssFile, bool clearDefault) const
{
    // Only a caller that passes clearDefault gets an empty text for the default template; the
    // methods that write rules pass false and so write it out in full.
    if (clearDefault && FIntID == 0)
        return QString();
    return FontInfoAsText(FFontInfo.get(), cssFile) + FParaStyle->AsText(imagesPath, cssFile, clNone);
}

void TFormatTempl::Copy(const TFormatTempl* source)
{
    if (!source)
        return;
    FFormatType = source->FFormatType;
    FIntID = source->FIntID;
    FName = source->FName;
    // Font and paragraph data are copied into new objects, so later changes to one template don't
    // show in the other. FOwner and the use counts are not copied.
    FFontInfo = std::make_unique<TFontInfo>(source->FFontInfo.get());
    FParaStyle = std::make_unique<TParaStyle>(source->FParaStyle.get());
}

void TFormatTempl::DeleteLanguage(const TLanguageInfo* langInfo)
{
    // Compares pointers, not languages. Moving to the standard language keeps the paragraph style
    // from pointing to an entry that is about to go.
    if (FParaStyle->LanguageInfo() == langInfo)
        FParaStyle->SetLanguageInfo(StandardLanguage());
}

void TFormatTempl::ExportTo(TWriter& writer) const
{
    // Writes a list of one template or of none, in the form TFormatTemplates::ImportFrom reads.
    // The default template is never written; for it the stream holds only the closing False, and
    // the importer answers with its own default.
    if (FIntID != 0) {
        writer.WriteBoolean(true);
        Write(writer);
    }
    writer.WriteBoolean(false);
}

int TFormatTempl::GetWinHelpUse(const QString& windowName) const
{
    // The counts exist only after the first IncWinHelpUse; without them, or for an unknown window,
    // the result is 0. Window names are compared without regard to case.
    if (FWinHelpUse)
        for (const auto& use : *FWinHelpUse)
            if (use.first.compare(windowName, Qt::CaseInsensitive) == 0)
                return use.second;
    return 0;
}

void TFormatTempl::IncWinHelpUse(const QString& windowName)
{
    if (!FWinHelpUse)
        FWinHelpUse = std::make_unique<QList<QPair<QString, int>>>();
    for (auto& use : *FWinHelpUse)
        if (use.first.compare(windowName, Qt::CaseInsensitive) == 0) {
            ++use.second;
            return;
        }
    FWinHelpUse->append({windowName, 1});
}

void TFormatTempl::SetStyle(THtmlElement& element) const
{
    FFontInfo->SetToStyle(element);
    FParaStyle->SetToStyle(element);
}

void TFormatTempl::SetName(const QString& value)
{
    FName = value;
    if (FOwner)
        FOwner->sortLists();
}

void TFormatTempl::UpdateFormatType(TFormatType formatType)
{
    // A kind once known is never changed here; only a template still of kind ftUnknown takes the
    // new one.
    if (FFormatType != ftUnknown)
        return;
    FFormatType = formatType;
    // The kind is the first sort key of FNames, so the template may have to move.
    if (FOwner)
        FOwner->sortLists();
}

void TFormatTempl::UpdateStyleSheet(const QString& imagesPath, THtmlDocument& document) const
{
    if (THtmlStyleRule* rule = FindStyleRule(document, QStringLiteral(".") + CssName()))
        rule->CssText = AsText(imagesPath, false, false);
}

void TFormatTempl::Write(TWriter& writer) const
{
    writer.WriteInteger(int32_t(FIntID));
    writer.WriteInteger(int32_t(FFormatType));
    writer.WriteString(FName);
    FFontInfo->Write(writer);
    FParaStyle->Write(writer);
}

void TFormatTempl::WriteToCssFile(QStringList& cssFile) const
{
    // The CSS file is written with an empty images path, unlike the rules for a document, which
    // get the caller's path.
    AppendCssRule(cssFile, Selector(), AsText(QString(), true, false));
}

TFormatTemplates::TFormatTemplates() = default;
TFormatTemplates::~TFormatTemplates() = default;

void TFormatTemplates::sortLists()
{
    // Both orders are restored at once because callers change the ID, the name or the kind. The
    // look-up by ID is a binary search and fails on an unsorted list.
    std::stable_sort(FIntIDs.begin(), FIntIDs.end(),
                     [](const auto& a, const auto& b) { return a->FIntID < b->FIntID; });
    std::stable_sort(FNames.begin(), FNames.end(), formatNameLess);
}

void TFormatTemplates::insertTempl(TFormatTempl* formatTempl)
{
    const auto byId = std::upper_bound(FIntIDs.begin(), FIntIDs.end(), formatTempl->FIntID,
                                       [](int id, const std::unique_ptr<TFormatTempl>& t) { return id < t->FIntID; });
    FIntIDs.insert(byId, std::unique_ptr<TFormatTempl>(formatTempl));
    FNames.insert(std::upper_bound(FNames.begin(), FNames.end(), formatTempl, formatNameLess), formatTempl);
    formatTempl->FOwner = this;
}

bool TFormatTemplates::AddFormatTempl(TFormatTempl* formatTempl, bool global, bool newID)
{
    if (newID || formatTempl->FIntID == 0) {
        // Numbers grow outwards from both ends: with -2, 1 and 4 in the list the next global
        // template gets -3, the next local one 5. In a list of global templates only, the first
        // local one gets 1.
        if (FIntIDs.empty())
            formatTempl->FIntID = global ? -1 : 1;
        else if (global)
            formatTempl->FIntID = std::min(-1, FIntIDs.front()->FIntID - 1);
        else
            formatTempl->FIntID = std::max(1, FIntIDs.back()->FIntID + 1);
    }
    // GetFormatTempl answers with the default template for a free ID, so anything else means the
    // ID is taken. That can only happen to an ID that was kept. On false the caller still owns the
    // template; on true the list does.
    if (GetFormatTempl(formatTempl->FIntID) != DefaultFormatTempl())
        return false;
    insertTempl(formatTempl);
    return true;
}

bool TFormatTemplates::addOrFree(std::unique_ptr<TFormatTempl> templ, bool global, bool newID)
{
    // On failure the parameter goes out of scope and deletes the template. Callers therefore take
    // a plain pointer beforehand and use it only after true.
    if (!AddFormatTempl(templ.get(), global, newID))
        return false;
    templ.release(); // the list owns it now
    return true;
}

void TFormatTemplates::ChangeToGlobal(TFormatTempl* formatTempl)
{
    if (!formatTempl || FIntIDs.empty())
        return;
    // With -1, 3 and 7 in the list, template 3 becomes -2. Class names are resolved through the
    // ID, so tags written with the old one no longer lead here.
    formatTempl->FIntID = std::min(-1, FIntIDs.front()->FIntID - 1);
    sortLists();
}

void TFormatTemplates::ChangeToLocal(TFormatTempl* formatTempl)
{
    if (!formatTempl || FIntIDs.empty())
        return;
    // The counterpart of ChangeToGlobal: with -1, 3 and 7 in the list, template -1 becomes 8.
    formatTempl->FIntID = std::max(1, FIntIDs.back()->FIntID + 1);
    sortLists();
}

TFormatTempl* TFormatTemplates::CloneAndAdd(const TFormatTempl* source, TFormatType formatType)
{
    auto copy = std::make_unique<TFormatTempl>(source, formatType);
    TFormatTempl* result = copy.get();
    // The copy is global if the source is; a copy of a default template, whose ID is 0, becomes
    // local. It always gets a new ID, so it can't clash with a listed one.
    return addOrFree(std::move(copy), source->IntID() < 0, true) ? result : nullptr;
}

void TFormatTemplates::DelFormatTempl(TFormatTempl*& formatTempl)
{
    // FNames must let go of the pointer before FIntIDs destroys the template. The reference is
    // cleared last, as both steps compare with it.
    std::erase(FNames, formatTempl);
    std::erase_if(FIntIDs, [&](const std::unique_ptr<TFormatTempl>& t) { return t.get() == formatTempl; });
    formatTempl = nullptr;
}

void TFormatTemplates::Clear()
{
    FNames.clear();
    FIntIDs.clear();
}

void TFormatTemplates::DeleteLanguage(const TLanguageInfo* langInfo)
{
    for (const auto& templ : FIntIDs)
        templ->DeleteLanguage(langInfo);
}

// Never gives null: 0 and unknown IDs lead to the default template. Callers that must know whether
// the ID exists compare the result with DefaultFormatTempl().
TFormatTempl* TFormatTemplates::GetFormatTempl(int intID) const
{
    if (intID != 0) {
        const auto at = std::lower_bound(FIntIDs.begin(), FIntIDs.end(), intID,
                                         [](const std::unique_ptr<TFormatTempl>& t, int id) { return t->FIntID < id; });
        if (at != FIntIDs.end() && (*at)->FIntID == intID)
            return at->get();
    }
    return DefaultFormatTempl();
}

TFormatTempl* TFormatTemplates::GetFormatTempl(const QString& name, TFormatType formatType) const
{
    // A leading "@" always asks for a global template; it is cut off here and put back by the
    // overload below.
    if (name.startsWith(u'@'))
        return GetFormatTempl(name.mid(1), true, formatType);
    return GetFormatTempl(name, false, formatType);
}

TFormatTempl* TFormatTemplates::GetFormatTempl(const QString& name, bool global, TFormatType formatType) const
{
    const QString displName = global ? u'@' + name : name;
    // Kind, scope and name must all match, so a name used by another kind is not found. Unlike the
    // look-up by ID this one gives null when nothing fits.
    for (TFormatTempl* templ : FNames)
        if (templ->FFormatType == formatType && (templ->FIntID < 0) == global
            && CompareTextAscii(templ->DisplName(), displName) == 0)
            return templ;
    return nullptr;
}

TFormatTempl* TFormatTemplates::FindCssName(const QString& cssName, TFormatType formatType) const
{
    // The kind matters only for an empty class name, where it picks the default. A template found
    // through its number is returned whatever its kind.
    if (cssName.isEmpty())
        return DefaultFormatTemplOf(formatType);
    if (cssName == QLatin1String("*"))
        return nullptr;
    int id = -1;
    // The number starts behind the 9 characters of "FormTempl": "FormTempl7" leaves 7.
    if (!TryStrToInt(cssName.mid(9), id))
        id = -1;
    // Null is the answer for ID 0 and for an ID not in the list, so callers can tell a missing
    // template from a real one.
    TFormatTempl* templ = id == 0 ? nullptr : GetFormatTempl(id);
    return templ == DefaultFormatTempl() ? nullptr : templ;
}

QString TFormatTemplates::GetFormatName(const QString& cssName) const
{
    const TFormatTempl* templ = FindCssName(cssName, ftUnknown);
    return templ ? templ->Name() : QString();
}

bool TFormatTemplates::NameExists(const QString& name, bool global, const TFormatTempl* oldFormat) const
{
    // Names need to be unique only within one kind, so the old template supplies the kind to
    // search as well as the one hit that doesn't count.
    const TFormatTempl* found = GetFormatTempl(name, global, oldFormat ? oldFormat->FFormatType : ftUnknown);
    return found && found != oldFormat;
}

TFormatTempl* TFormatTemplates::FindOrCreate(TFormatTempl* formatTempl, TFormatType formatType)
{
    // A template with ID 0 stands for a default, so it is mapped to the default of the wanted kind
    // instead of being searched by name.
    if (formatTempl->IntID() == 0 && formatType >= ftMain && formatType <= ftSection)
        return DefaultFormatTemplOf(formatType);
    if (TFormatTempl* found = GetFormatTempl(formatTempl->DisplName(), formatType))
        return found;
    // Unlike the two results above, this is a new object with ID 0 that no list owns yet; it gets
    // a number and an owner only through AddFormatTempl.
    return new TFormatTempl(formatTempl, formatType);
}

TFormatTempl* TFormatTemplates::FindOrCreate(const QString& name, TFormatType formatType, const THtmlStyle& style)
{
    // An existing template is returned as it is, and the given style is ignored; the style is used
    // only to build a new one, which is always local.
    if (TFormatTempl* found = GetFormatTempl(name, formatType))
        return found;
    auto templ = std::make_unique<TFormatTempl>(name, style, formatType);
    TFormatTempl* result = templ.get();
    return addOrFree(std::move(templ), false, true) ? result : nullptr;
}

TFormatTempl* TFormatTemplates::GetStdWinHelpFormat(const QString& windowName, TFormatType) const
{
    TFormatTempl* best = nullptr;
    int most = 0;
    // Looks at all kinds, as the second parameter is not used. A tie goes to the first in FNames,
    // since only a higher count replaces the best; without any use the result is null.
    for (TFormatTempl* templ : FNames)
        if (const int use = templ->GetWinHelpUse(windowName); use > most) {
            most = use;
            best = templ;
        }
    return best;
}

TFormatTempl* TFormatTemplates::MostWinHelpUse(const QString& windowName, TFormatType searchType) const
{
    TFormatTempl* best = nullptr;
    int most = 0;
    for (const auto& templ : FIntIDs)
        if (templ->FFormatType == searchType)
            if (const int use = templ->GetWinHelpUse(windowName); use > most) {
                most = use;
                best = templ.get();
            }
    return best;
}

bool TFormatTemplates::PreFormText(const QString& className, const QString& whiteSpace) const
{
    // A white-space value given directly outranks the class: "pre" gives true, "normal" gives
    // false, whatever the template says. Without a value or a known class the text counts as
    // normal.
    if (!whiteSpace.isEmpty())
        return whiteSpace != QLatin1String("normal");
    if (!className.isEmpty())
        if (const TFormatTempl* templ = FindCssName(className, ftUnknown))
            return templ->ParaStyle()->PreFormText();
    return false;
}

void TFormatTemplates::AddStyleRules(const QString& imagesPath, THtmlDocument& document, TFormatTypes inType) const
{
    THtmlStyleSheet& sheet = document.CreateStyleSheet(QString(), document.StyleSheetCount());
    // The rules come in the order of FNames, by kind and then by name; inType is a bit set that
    // picks the kinds.
    for (const TFormatTempl* templ : FNames)
        if (inFormatTypes(inType, templ->FFormatType))
            templ->AddStyleRule(imagesPath, sheet);
}

void TFormatTemplates::CreateStyleRules(const QString& imagesPath, THtmlStyleSheet& styleSheet,
                                        const QStringList& classNames) const
{
    for (const QString& name : classNames)
        if (const TFormatTempl* templ = FindCssName(name, ftUnknown); templ && templ->IntID() != 0)
            templ->AddStyleRule(imagesPath, styleSheet);
}

void TFormatTemplates::WriteToCssFile(QStringList& cssFile) const
{
    // The default template is not in the list and has to be written on its own. The separate
    // defaults for popups, tooltips and sections are not written.
    DefaultFormatTempl()->WriteToCssFile(cssFile);
    for (const auto& templ : FIntIDs)
        templ->WriteToCssFile(cssFile);
}

QString TFormatTemplates::GetCssText() const
{
    QStringList lines;
    WriteToCssFile(lines);
    return StringListText(lines);
}

QString TFormatTemplates::ExportTo(TWriter& writer, const QString& text) const
{
    const QString result =
        ChangeTemplateTags(text, QStringLiteral("P"), QStringLiteral("class=FormTempl"), [&](const QString& tag) {
            const TFormatTempl* templ = FindCssName(TemplateClassValue(tag), ftUnknown);
            if (!templ || templ->IntID() == 0)
                return tag;
            // Every matching paragraph writes its template, so one used three times is in the
            // stream three times; ImportFrom keeps the first and finds the others by name and
            // kind.
            writer.WriteBoolean(true);
            templ->Write(writer);
            QString changed = tag;
            const int at = changed.indexOf(templ->CssName());
            return at < 0 ? tag
                          : changed.replace(at, templ->CssName().size(),
                                            QStringLiteral("FormTempl_") + templ->DisplName());
        });
    // Closes the list even if no tag matched, because ImportFrom reads a Boolean before each
    // template.
    writer.WriteBoolean(false);
    return result;
}

QString TFormatTemplates::LinkInfos(const QString& text, TFormatType formatType) const
{
    // The paragraphs that ExportTo named by template are the ones linked back.
    return LinkTemplateTags(text, QStringLiteral("P"), QStringLiteral("class=FormTempl_"), [&](const QString& name) {
        // Only templates of the given kind are linked. A name of another kind leaves its tag with
        // the display name.
        const TFormatTempl* templ = GetFormatTempl(name, formatType);
        return templ ? templ->CssName() : QString();
    });
}

QString TFormatTemplates::UpdateClasses(const QString& text, TFormatType copyTo)
{
    return ChangeTemplateTags(text, QStringLiteral("P"), QStringLiteral("class=FormTempl"), [&](const QString& tag) {
        const TFormatTempl* source = FindCssName(TemplateClassValue(tag), ftUnknown);
        if (!source)
            return tag;
        QString replacement;
        // A copy is made only of a local template, and only if the wanted kind has none of that
        // display name. The copy gets a new ID: template 3 copied as 8 turns "class=FormTempl3"
        // into "class=FormTempl8".
        if (copyTo != ftUnknown && !GetFormatTempl(source->DisplName(), copyTo) && source->IntID() > 0) {
            auto copy = std::make_unique<TFormatTempl>(source, copyTo);
            TFormatTempl* added = copy.get();
            if (addOrFree(std::move(copy), false, true))
                replacement = QStringLiteral("class=") + added->CssName();
        }
        const QString old = QStringLiteral("class=") + source->CssName();
        QString changed = tag;
        const int at = changed.indexOf(old);
        // With copyTo as ftUnknown the replacement is empty, which takes the class out: "<P
        // class=FormTempl3>" becomes "<P >".
        return at < 0 ? tag : changed.replace(at, old.size(), replacement);
    });
}

TFormatTempl* TFormatTemplates::ImportFrom(TReader& reader, int fileVersion, const QString& globalPath,
                                           TFormatType formatType)
{
    TFormatTempl* result = nullptr;
    bool globalAdded = false;
    while (reader.ReadBoolean()) {
        auto templ = std::make_unique<TFormatTempl>(reader, fileVersion);
        // A listed template of the same name and kind wins; the one from the stream is dropped
        // together with any differences in style.
        if (TFormatTempl* existing = GetFormatTempl(templ->DisplName(), templ->FFormatType)) {
            result = existing;
            continue;
        }
        const bool global = templ->IntID() < 0;
        TFormatTempl* added = templ.get();
        // A new ID is always given, since the stored one may be taken here. The plain pointer from
        // above is used only after success.
        if (addOrFree(std::move(templ), global, true)) {
            result = added;
            globalAdded = globalAdded || global;
        }
    }
    if (globalAdded)
        SaveGlobal(globalPath);
    // The result is the last template of the stream, existing or added. An empty stream, as
    // written for a default template, gives the default of the wanted kind, or null for kinds
    // outside ftMain to ftSection.
    if (result)
        return result;
    return formatType >= ftMain && formatType <= ftSection ? DefaultFormatTemplOf(formatType) : nullptr;
}

void TFormatTemplates::Read(TReader& reader, int fileVersion)
{
    while (reader.ReadBoolean())
        addOrFree(std::make_unique<TFormatTempl>(reader, fileVersion), false, false);
}

void TFormatTemplates::Write(TWriter& writer) const
{
    for (const auto& templ : FIntIDs)
        if (templ->IntID() > 0) {
            writer.WriteBoolean(true);
            templ->Write(writer);
        }
    writer.WriteBoolean(false);
}

TReadError TFormatTemplates::LoadGlobal(const QString& globalPath)
{
    return LoadTemplateFile(
        globalPath + FFilename, QStringLiteral("@FRMTI@"), [](int version) { return version >= 1 && version <= 2; },
        [this](TReader& reader, int version) {
            // The file has its own version count, while the template reader expects a paragraph
            // style version: 1 is mapped to 4 and 2 to 5.
            const int paraVersion = version == 1 ? OldParaStyleVersion : CurrentParaStyleVersion;
            while (reader.ReadBoolean())
                addOrFree(std::make_unique<TFormatTempl>(reader, paraVersion), true, false);
        });
}

void TFormatTemplates::SaveGlobal(const QString& globalPath) const
{
    SaveTemplateFile(globalPath + FFilename, QStringLiteral("@FRMTI@"), 2, [this](TWriter& writer) {
        // The order in the file, by kind and name, has no effect on loading, as insertTempl sorts
        // each template into place.
        for (const TFormatTempl* templ : FNames)
            if (templ->IntID() < 0) {
                writer.WriteBoolean(true);
                templ->Write(writer);
            }
    });
}

void TFormatTemplates::FillStrings(TStringObjects<TFormatTempl>& strings, TFormatType fillType, bool addDefault) const
{
    strings.clear();
    if (addDefault) {
        TFormatTempl* def = DefaultFormatTemplOf(fillType);
        strings.append({def->Name(), def});
    }
    // ftUnknown works as "all kinds" here, not as a kind of its own.
    for (TFormatTempl* templ : FNames)
        if (fillType == ftUnknown || templ->FFormatType == fillType)
            strings.append({templ->DisplName(), templ});
}

void TFormatTemplates::FillStrings(TStringObjects<TFormatTempl>& strings, TFormatType fillType,
                                   const TFormatTempl* exclude) const
{
    FillStrings(strings, fillType, true);
    // The filter runs over the finished list, so it removes the default entry too if exclude is
    // that default. A null exclude removes nothing.
    strings.removeIf([exclude](const QPair<QString, TFormatTempl*>& entry) { return entry.second == exclude; });
}

TFormatTemplates& FormatTemplates()
{
    static TFormatTemplates templates;
    return templates;
}

TFormatTempl* DefaultFormatTempl()
{
    // Created on first use and kept outside the list. GetFormatTempl hands it out for unknown IDs,
    // and other methods recognise it by its address, so there must be only this one object.
    static const std::unique_ptr<TFormatTempl> templ = TFormatTempl::CreateDefault(ftUnknown);
    return templ.get();
}

TFormatTempl* DefaultPopupFormatTempl()
{
    static const std::unique_ptr<TFormatTempl> templ = TFormatTempl::CreateDefault(ftPopup);
    return templ.get();
}

TFormatTempl* DefaultTooltipFormatTempl()
{
    static const std::unique_ptr<TFormatTempl> templ = TFormatTempl::CreateDefault(ftTooltip);
    return templ.get();
}

TFormatTempl* DefaultSectionFormatTempl()
{
    static const std::unique_ptr<TFormatTempl> templ = TFormatTempl::CreateDefault(ftSection);
    return templ.get();
}

TFormatTempl* DefaultFormatTemplOf(TFormatType formatType)
{
    // Popups, tooltips and sections have defaults of their own; all other kinds, ftUnknown
    // included, share the general one.
    switch (formatType) {
    case ftPopup: return DefaultPopupFormatTempl();
    case ftTooltip: return DefaultTooltipFormatTempl();
    case ftSection: return DefaultSectionFormatTempl();
    default: return DefaultFormatTempl();
    }
}

} // namespace helpviewer
