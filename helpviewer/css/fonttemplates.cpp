// Font templates, their shortcut slots, their rules and CSS text, template classes in texts and the global file.
#include "helpviewer/css/fonttemplates.h"

#include "helpviewer/htmledit/htmltext.h"
#include "helpviewer/textroutines.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include "widgets/datacombobox.h"

#include <QFile>
#include <QSaveFile>
#include <QTreeWidget>

#include <algorithm>

namespace helpviewer {

// Keeps a shared list of named character styles, binds them to Ctrl+digit slots and turns them
// into style rules, CSS text and binary streams. The list owns its templates and indexes them
// twice, by ID and by display name; local templates have positive IDs, global ones negative IDs
// and a file of their own. A display name shows the ID's sign and the shortcut, so changing either
// means sorting again. For a text that moves elsewhere, ExportTo replaces the IDs in its classes
// by display names; the receiver must run ImportFrom before LinkInfos, which turns the names into
// its own IDs.
QString ShortCutToText(TShortCut shortCut)
{
    // The low 12 bits hold the key, the top three bits the modifiers. 0x4030 splits into scCtrl
    // and 0x30, the digit 0, and gives "Strg+0"; 0x2071 gives "Umsch+F2", since 0x71 - 0x6F is 2.
    // A key of 0 gives an empty text even if modifiers are set.
    const int key = shortCut & 0x0FFF;
    QString name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        name = QChar(key);
    else if (key >= 0x70 && key <= 0x87)
        name = QStringLiteral("F") + QString::number(key - 0x6F);
    else if (key == 0)
        return QString();
    else
        name = QStringLiteral("#") + QString::number(key);
    QString result;
    if (shortCut & scShift)
        result += QLatin1String("Umsch+");
    if (shortCut & scCtrl)
        result += QLatin1String("Strg+");
    if (shortCut & scAlt)
        result += QLatin1String("Alt+");
    return result + name;
}

TFontTemplShortcuts::TFontTemplShortcuts()
{
    // Creates the slots 0x4030 to 0x4039, the only shortcuts GetLink can find. They are held by
    // pointer, so their addresses stay valid for the templates and combo box items that keep them.
    for (TShortCut key = '0'; key <= '9'; ++key)
        FShortcuts.push_back(std::make_unique<TFontTemplShortcut>(TShortCut(scCtrl | key)));
}

// Gives null for a value without a slot, also for the 0 that Write stores when a template has no
// shortcut; SetShortcut takes that null as "no binding".
TFontTemplShortcut* TFontTemplShortcuts::GetLink(TShortCut shortCut) const
{
    for (const auto& slot : FShortcuts)
        if (slot->ShortCut() == shortCut)
            return slot.get();
    return nullptr;
}

TFontTempl* TFontTemplShortcuts::GetFontTempl(TShortCut shortCut) const
{
    const TFontTemplShortcut* slot = GetLink(shortCut);
    return slot ? slot->FontTempl() : nullptr;
}

TFontTempl::TFontTempl()
{
    Styles()->fsFgColor = QStringLiteral("*");
    Styles()->fsBgColor = QStringLiteral("*");
}

TFontTempl::TFontTempl(TReader& reader, int fileVersion) : TFontTempl()
{
    TFontTempl::Read(reader, fileVersion);
}

TFontTempl::~TFontTempl()
{
    // The slot is emptied only if it still points to this template. Without this step it would
    // keep a dangling pointer, which GetFontTempl and IsShortcut would hand out.
    if (FShortcut && FShortcut->FontTempl() == this)
        FShortcut->SetFontTempl(nullptr);
}

// The name that the list sorts and searches by. A template "Code" with ID -2 on Strg+1 gives
// "@Code (Strg+1)", with ID 2 and no shortcut just "Code".
QString TFontTempl::DisplName() const
{
    QString name = FName;
    if (FShortcut)
        name += QStringLiteral(" (") + ShortCutToText(FShortcut->ShortCut()) + u')';
    return FIntID < 0 ? u'@' + name : name;
}

void TFontTempl::SetName(const QString& value)
{
    FName = value;
    // FOwner stays null until insertSorted has run, so a template outside the list can be named
    // without any sorting.
    if (FOwner)
        FOwner->sortNames();
}

void TFontTempl::SetShortcut(TFontTemplShortcut* value)
{
    // The old slot is released first. If value is that same slot, it is empty for a moment and is
    // bound again below.
    if (FShortcut && FShortcut->FontTempl() == this)
        FShortcut->SetFontTempl(nullptr);
    FShortcut = value;
    if (value) {
        // The former holder must forget the slot too, or two templates would show the same
        // shortcut while the slot knows only one of them.
        if (TFontTempl* former = value->FontTempl(); former && former != this)
            former->FShortcut = nullptr;
        value->SetFontTempl(this);
    }
    // The shortcut is part of the display name, so a new binding can move this template within the
    // name order.
    if (FOwner)
        FOwner->sortNames();
}

void TFontTempl::AddStyleRule(THtmlStyleSheet& styleSheet) const
{
    styleSheet.AddRule(QStringLiteral("SPAN.") + CssName(), AsText(false), -1);
}

// Replaces the text of the rule that already exists for this ID; if the document has none, nothing
// happens and no rule is added.
void TFontTempl::UpdateStyleSheet(THtmlDocument& document) const
{
    if (THtmlStyleRule* rule = FindStyleRule(document, QStringLiteral("SPAN.") + CssName()))
        rule->CssText = AsText(false);
}

void TFontTempl::WriteToCssFile(QStringList& cssFile) const
{
    AppendCssRule(cssFile, QStringLiteral("span.") + CssName(), AsText(true));
}

void AppendCssRule(QStringList& cssFile, const QString& selector, const QString& declarations)
{
    cssFile.append(selector + QStringLiteral(" {"));
    // Each declaration ends in CR LF, so it takes a line of its own; the last break closes the last line.
    QString text = declarations;
    // Without the chop, split would see an empty piece behind the last CR LF and put a blank line
    // before the closing brace.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    cssFile.append(text.split(QStringLiteral("\r\n")));
    cssFile.append(QStringLiteral("}"));
    cssFile.append(QString());
}

void TFontTempl::Read(TReader& reader, int fileVersion)
{
    // The fields must come in the order Write uses: ID, name, shortcut, font data. Binding takes
    // the slot away from its present holder, which is why imports go through ReadForImport.
    FIntID = reader.ReadInteger();
    FName = reader.ReadString();
    const TShortCut value = TShortCut(reader.ReadInteger());
    SetShortcut(FontTemplShortcuts().GetLink(value));
    TFontInfo::Read(reader, fileVersion);
}

void TFontTempl::Write(TWriter& writer) const
{
    writer.WriteInteger(int32_t(FIntID));
    writer.WriteString(FName);
    writer.WriteInteger(int32_t(FShortcut ? FShortcut->ShortCut() : 0));
    TFontInfo::Write(writer);
}

namespace {

// Reads one template to be imported and gives the listed template of its display name, if any. Reading binds
// the shortcut the template names and so takes it from the listed template holding it; that one has it back
// before the look-up, so that a template imported again is found under its name with its shortcut.
TFontTempl* ReadForImport(std::unique_ptr<TFontTempl>& templ, TReader& reader, int fileVersion)
{
    const TFontTemplShortcuts& shortcuts = FontTemplShortcuts();
    // The holders must be noted before the template is read, because reading already rebinds the
    // slot.
    std::vector<TFontTempl*> holders;
    for (int i = 0; i < shortcuts.Count(); ++i)
        holders.push_back(shortcuts.Items(i)->FontTempl());
    templ = std::make_unique<TFontTempl>(reader, fileVersion);
    TFontTemplShortcut* slot = templ->Shortcut();
    if (!slot)
        return FontTemplates().GetFontTempl(templ->DisplName());
    // The name has to be taken while the slot is still bound. For "Code" on Strg+1 it is "Code
    // (Strg+1)"; once the loop below has given the slot back, the new template would be just
    // "Code" and the search would miss the listed one.
    const QString name = templ->DisplName();
    for (int i = 0; i < shortcuts.Count(); ++i)
        if (shortcuts.Items(i) == slot && holders[size_t(i)] && holders[size_t(i)] != templ.get())
            holders[size_t(i)]->SetShortcut(slot);
    TFontTempl* existing = FontTemplates().GetFontTempl(name);
    // A template that is really new keeps its shortcut, and the listed holder loses it. If one was
    // found, the caller drops the new template and the listed one stays bound as before.
    if (!existing)
        templ->SetShortcut(slot);
    return existing;
}

} // namespace

// The sign of the stored ID only decides between global and local; the number itself is replaced,
// as it may be taken in this list. The result belongs to the list, so the caller must not delete
// it.
TFontTempl* TFontTempl::ImportFrom(TReader& reader, int fileVersion, const QString& globalPath)
{
    std::unique_ptr<TFontTempl> templ;
    TFontTemplates& list = FontTemplates();
    if (TFontTempl* existing = ReadForImport(templ, reader, fileVersion))
        return existing;
    const bool global = templ->IntID() < 0;
    TFontTempl* added = templ.release();
    list.AddFontTempl(added, global, true);
    if (global)
        list.SaveGlobal(globalPath);
    return added;
}

QString ChangeTemplateTags(const QString& text, const QString& tagName, const QString& marker,
                           const std::function<QString(const QString& tag)>& change)
{
    QString result = text;
    int from = 1, len = 0, pos = 0;
    QString tag;
    while (FindElementText(result, tagName, marker, true, from, len, pos, tag)) {
        const QString changed = change(tag);
        if (changed != tag) {
            // pos counts from 1, the string index from 0.
            result.replace(pos - 1, len, changed);
            // The search goes on right behind the new text. With pos 11 and a changed tag of 20
            // characters that is position 31. ExportTo's result "class=FontTempl_..." still
            // contains its marker and would otherwise be met again.
            from = pos + int(changed.size());
        }
    }
    return result;
}

QString StringListText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString LinkTemplateTags(const QString& text, const QString& tagName, const QString& marker,
                         const std::function<QString(const QString& displName)>& cssNameOf)
{
    // "class=FontTempl_" has 16 characters, which leaves a prefix of 10. The replacement starts
    // that far before the name, so "FontTempl_" goes along with it and "class=" stays.
    const int prefix = int(marker.size()) - 6; // the marker behind "class="
    return ChangeTemplateTags(text, tagName, marker, [&](const QString& tag) {
        const int start = tag.indexOf(marker) + int(marker.size());
        int end = tag.indexOf(u'>', start);
        if (end < 0)
            end = int(tag.size());
        // The text up to the tag's end first, then up to each blank before it.
        while (end > start) {
            // In "<SPAN class=FontTempl_Code (Strg+1) lang=de>" the first try is "Code (Strg+1)
            // lang=de", the second "Code (Strg+1)". If that is template 5, the tag becomes "<SPAN
            // class=FontTempl5 lang=de>". An empty answer means no such template and leads to a
            // shorter try.
            const QString cssName = cssNameOf(tag.mid(start, end - start));
            if (!cssName.isEmpty())
                return QString(tag).replace(start - prefix, end - start + prefix, cssName);
            // Each round ends at an earlier blank. A blank before the name, or none at all (-1),
            // ends the loop, and the tag is returned unchanged.
            end = int(tag.lastIndexOf(u' ', end - 1));
        }
        return tag;
    });
}

QString TemplateClassValue(const QString& tag)
{
    const int at = tag.indexOf(QLatin1String("class="));
    if (at < 0)
        return QString();
    const int start = at + 6;
    int end = tag.indexOf(u' ', start);
    if (end < 0)
        end = tag.indexOf(u'>', start);
    if (end < 0)
        end = int(tag.size());
    return tag.mid(start, end - start);
}

void SaveTemplateFile(const QString& fileName, const QString& magic, int version,
                      const std::function<void(TWriter&)>& writeTemplates)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(errmsg::CannotCreateFile().arg(fileName));
    {
        // The writer has its own block so that it is flushed and gone before the file is
        // committed.
        TWriter writer(&file, 1024);
        writer.WriteString(magic);
        writer.WriteInteger(int32_t(version));
        writeTemplates(writer);
        // This False ends the ReadBoolean loop of the loading side, so writeTemplates must write
        // True before each template but no closing False itself.
        writer.WriteBoolean(false);
        writer.WriteString(QStringLiteral("@EOF@"));
        writer.FlushBuffer();
    }
    // Only commit puts the new file in place of the old one. If writeTemplates throws, this line
    // is not reached and the old file remains.
    if (!file.commit())
        throw EWriteError(errmsg::WriteError());
}

TReadError LoadTemplateFile(const QString& fileName, const QString& magic,
                            const std::function<bool(int version)>& versionOk,
                            const std::function<void(TReader&, int version)>& readTemplates)
{
    QFile file(fileName);
    if (!file.exists())
        return reNone;
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(fileName));
    TReader reader(&file, 1024);
    // Magic and version are checked before any template is read, so a file that is refused here
    // leaves the list untouched.
    if (reader.ReadString() != magic)
        return reWrongType;
    const int version = reader.ReadInteger();
    if (!versionOk(version))
        return reWrongVersion;
    // An Exception from the templates or the end mark becomes reOther; one from the magic or
    // version above goes on to the caller.
    try {
        readTemplates(reader, version);
        if (reader.ReadString() != QLatin1String("@EOF@"))
            return reNoEndID;
    } catch (const Exception&) {
        return reOther;
    }
    return reNone;
}

TFontTemplates::TFontTemplates()
{
    // Local statics are destroyed in reverse order of their completed construction. This call
    // completes the slots before the list, so ~TFontTempl can still write to them at program end.
    FontTemplShortcuts(); // the slots outlive the templates bound to them
}

TFontTemplates::~TFontTemplates() = default;

void TFontTemplates::sortNames()
{
    std::stable_sort(FNames.begin(), FNames.end(), [](const TFontTempl* a, const TFontTempl* b) {
        return CompareTextAscii(a->DisplName(), b->DisplName()) < 0;
    });
}

void TFontTemplates::insertSorted(TFontTempl* fontTempl)
{
    // upper_bound puts the new template behind those with an equal key, so equal names keep the
    // order in which they were added. Both vectors must be sorted already for this search to work.
    const auto byId = std::upper_bound(FIntIDs.begin(), FIntIDs.end(), fontTempl->FIntID,
                                       [](int id, const std::unique_ptr<TFontTempl>& t) { return id < t->FIntID; });
    FIntIDs.insert(byId, std::unique_ptr<TFontTempl>(fontTempl));
    const QString name = fontTempl->DisplName();
    const auto byName = std::upper_bound(FNames.begin(), FNames.end(), name, [](const QString& n, const TFontTempl* t) {
        return CompareTextAscii(n, t->DisplName()) < 0;
    });
    FNames.insert(byName, fontTempl);
    fontTempl->FOwner = this;
}

void TFontTemplates::AddFontTempl(TFontTempl* fontTempl, bool global, bool newID)
{
    // New IDs continue outwards from the ends of the ID order. With -3, 1 and 5 in the list a
    // global template gets -4 and a local one 6; with only -2 and -1 a local one gets 1. ID 0 is
    // never stored, it belongs to the default template.
    if (newID || fontTempl->FIntID == 0) {
        if (FIntIDs.empty())
            fontTempl->FIntID = global ? -1 : 1;
        else if (global)
            fontTempl->FIntID = std::min(-1, FIntIDs.front()->FIntID - 1);
        else
            fontTempl->FIntID = std::max(1, FIntIDs.back()->FIntID + 1);
    }
    // This comes after the numbering, which it uses ("Style6" for ID 6), and before the insertion,
    // which sorts by the name.
    if (fontTempl->FName.isEmpty())
        fontTempl->FName = QStringLiteral("Style") + QString::number(fontTempl->FIntID);
    insertSorted(fontTempl);
}

void TFontTemplates::ChangeToGlobal(TFontTempl* fontTempl)
{
    if (!fontTempl || FIntIDs.empty())
        return;
    // The class name contains the ID, so it changes as well: with -1, 3 and 7 in the list,
    // template 3 becomes -2 and its class "FontTempl-2". Tags with the old class no longer lead to
    // it. The global file is not written here.
    fontTempl->FIntID = std::min(-1, FIntIDs.front()->FIntID - 1);
    std::stable_sort(FIntIDs.begin(), FIntIDs.end(),
                     [](const auto& a, const auto& b) { return a->FIntID < b->FIntID; });
    sortNames();
}

void TFontTemplates::DelFontTempl(TFontTempl*& fontTempl)
{
    // The plain pointer goes first, then the owning one, whose destruction also frees the shortcut
    // slot. The caller's pointer is cleared last because both steps compare with it.
    std::erase(FNames, fontTempl);
    std::erase_if(FIntIDs, [&](const std::unique_ptr<TFontTempl>& t) { return t.get() == fontTempl; });
    fontTempl = nullptr;
}

void TFontTemplates::Clear()
{
    FNames.clear();
    FIntIDs.clear();
}

TFontTempl* TFontTemplates::GetFontTempl(int intID) const
{
    // A binary search, so whoever changes an ID must sort FIntIDs again. An unknown ID gives null,
    // not the default template.
    const auto at = std::lower_bound(FIntIDs.begin(), FIntIDs.end(), intID,
                                     [](const std::unique_ptr<TFontTempl>& t, int id) { return t->FIntID < id; });
    return at != FIntIDs.end() && (*at)->FIntID == intID ? at->get() : nullptr;
}

TFontTempl* TFontTemplates::GetFontTempl(const QString& name) const
{
    if (name.startsWith(u'@'))
        return GetFontTempl(name.mid(1), true);
    return GetFontTempl(name, false);
}

TFontTempl* TFontTemplates::GetFontTempl(const QString& name, bool global) const
{
    // Display names are compared whole, shortcut text included: a template on Strg+1 is found as
    // "Code (Strg+1)", not as "Code". The name is passed without "@", which is added here for
    // global ones.
    const QString displName = global ? u'@' + name : name;
    for (TFontTempl* templ : FNames)
        if ((templ->FIntID < 0) == global && CompareTextAscii(templ->DisplName(), displName) == 0)
            return templ;
    return nullptr;
}

TFontTempl* TFontTemplates::FindCssName(const QString& cssName) const
{
    if (cssName.isEmpty())
        return DefaultFontTempl();
    int id = 0;
    // "FontTempl" has 9 characters, so "FontTempl12" leaves 12 and "FontTempl-3" leaves -3. Text
    // that is no number becomes 0, an ID the list never holds, and so gives null.
    if (!TryStrToInt(cssName.mid(9), id))
        id = 0;
    return GetFontTempl(id);
}

QString TFontTemplates::GetFontName(const QString& cssName) const
{
    const TFontTempl* templ = FindCssName(cssName);
    return templ ? templ->Name() : QString();
}

// oldTempl is the template being renamed; meeting its own name does not count as a clash.
bool TFontTemplates::NameExists(const QString& name, bool global, const TFontTempl* oldTempl) const
{
    const TFontTempl* found = GetFontTempl(name, global);
    return found && found != oldTempl;
}

bool TFontTemplates::IsShortcut(TShortCut shortCut, TFontTempl*& fontTempl) const
{
    fontTempl = FontTemplShortcuts().GetFontTempl(shortCut);
    return fontTempl != nullptr;
}

TFontTempl* TFontTemplates::FindOrCreate(const QString& font)
{
    const QStringList fields = font.split(u',');
    auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
    THtmlFontStyles styles;
    SetDefaultFontStyles(styles);
    styles.fsFamily = field(0);
    if (!field(1).isEmpty())
        styles.fsSize = StrToHtmlNumber(field(1), hvtPoint);
    if (!field(3).isEmpty())
        styles.fsFgColor = field(3);
    const QString words = field(4).toUpper();
    // PLAIN is handled first so that further words can switch single styles on again: "PLAIN BOLD"
    // ends up bold, not italic and not underlined.
    if (words.contains(QLatin1String("PLAIN")))
        styles.fsBold = styles.fsItalic = styles.fsUnderline = cbUnchecked;
    if (words.contains(QLatin1String("BOLD")))
        styles.fsBold = cbChecked;
    if (words.contains(QLatin1String("ITALIC")))
        styles.fsItalic = cbChecked;
    if (words.contains(QLatin1String("UNDERLINE")))
        styles.fsUnderline = cbChecked;
    // Only the styles are compared, not the names. The search runs in ID order, so a matching
    // global template is preferred to a local one.
    for (const auto& templ : FIntIDs)
        if (SameFontStyles(*templ->Styles(), styles))
            return templ.get();
    auto templ = std::make_unique<TFontTempl>();
    templ->Copy(&styles);
    TFontTempl* added = templ.release();
    AddFontTempl(added, false, true);
    return added;
}

void TFontTemplates::AddStyleRules(THtmlDocument& document) const
{
    THtmlStyleSheet& sheet = document.CreateStyleSheet(QString(), document.StyleSheetCount());
    for (const auto& templ : FIntIDs)
        templ->AddStyleRule(sheet);
}

void TFontTemplates::CreateStyleRules(THtmlStyleSheet& styleSheet, const QStringList& classNames) const
{
    for (const QString& name : classNames)
        if (const TFontTempl* templ = FindCssName(name))
            templ->AddStyleRule(styleSheet);
}

void TFontTemplates::UpdateStyleSheets(THtmlDocument* document) const
{
    if (!document)
        return;
    for (int s = 0; s < document->StyleSheetCount(); ++s) {
        THtmlStyleSheet& sheet = document->StyleSheet(s);
        bool removed = false;
        // Runs backwards because each removal shifts the rules behind it. The 14 compared
        // characters are "SPAN.FontTempl", which covers rules of every ID, also those of deleted
        // templates.
        for (int r = sheet.RuleCount() - 1; r >= 0; --r)
            if (SameTextStart(sheet.Rule(r).SelectorText, QStringLiteral("SPAN.FontTempl"), 14)) {
                sheet.RemoveRule(r);
                removed = true;
            }
        // The first sheet that held template rules gets the whole current set, and the search ends
        // there. If no sheet had any, a new one is created below.
        if (removed) {
            for (const auto& templ : FIntIDs)
                templ->AddStyleRule(sheet);
            return;
        }
    }
    AddStyleRules(*document);
}

void TFontTemplates::WriteToCssFile(QStringList& cssFile) const
{
    for (const auto& templ : FIntIDs)
        templ->WriteToCssFile(cssFile);
}

QString TFontTemplates::GetCssText() const
{
    QStringList lines;
    WriteToCssFile(lines);
    return StringListText(lines);
}

QString TFontTemplates::ExportTo(TWriter& writer, const QString& text) const
{
    const QString result =
        ChangeTemplateTags(text, QStringLiteral("SPAN"), QStringLiteral("class=FontTempl"), [&](const QString& tag) {
            const TFontTempl* templ = FindCssName(TemplateClassValue(tag));
            if (!templ || templ == DefaultFontTempl())
                return tag;
            // A template is written once for each tag that uses it. ImportFrom finds the repeats
            // by name and drops them.
            writer.WriteBoolean(true);
            templ->Write(writer);
            QString changed = tag;
            const int at = changed.indexOf(templ->CssName());
            return changed.replace(at, templ->CssName().size(), QStringLiteral("FontTempl_") + templ->DisplName());
        });
    writer.WriteBoolean(false);
    return result;
}

// Looks the names up in this list, so the templates exported with the text must have been imported
// before; a name that is not found leaves its tag as it is.
QString TFontTemplates::LinkInfos(const QString& text) const
{
    return LinkTemplateTags(text, QStringLiteral("SPAN"), QStringLiteral("class=FontTempl_"), [&](const QString& name) {
        const TFontTempl* templ = GetFontTempl(name);
        return templ ? templ->CssName() : QString();
    });
}

void TFontTemplates::ImportFrom(TReader& reader, int fileVersion, const QString& globalPath)
{
    bool globalAdded = false;
    while (reader.ReadBoolean()) {
        std::unique_ptr<TFontTempl> templ;
        if (ReadForImport(templ, reader, fileVersion))
            continue;
        const bool global = templ->IntID() < 0;
        AddFontTempl(templ.release(), global, true);
        globalAdded = globalAdded || global;
    }
    // Saving once after the loop avoids rewriting the file for each global template.
    if (globalAdded)
        SaveGlobal(globalPath);
}

void TFontTemplates::Read(TReader& reader, int fileVersion)
{
    while (reader.ReadBoolean()) {
        auto templ = std::make_unique<TFontTempl>(reader, fileVersion);
        // The stored ID is kept, because class names in the text refer to it; only a stored 0 gets
        // a new number.
        AddFontTempl(templ.release(), false, false);
    }
}

void TFontTemplates::Write(TWriter& writer) const
{
    // Global templates are left out, since SaveGlobal keeps them in their own file.
    for (const auto& templ : FIntIDs)
        if (templ->IntID() > 0) {
            writer.WriteBoolean(true);
            templ->Write(writer);
        }
    writer.WriteBoolean(false);
}

TReadError TFontTemplates::LoadGlobal(const QString& globalPath)
{
    return LoadTemplateFile(
        globalPath + FFileName, QStringLiteral("@FNTTI@"), [](int version) { return version == 1; },
        [this](TReader& reader, int version) {
            while (reader.ReadBoolean()) {
                auto templ = std::make_unique<TFontTempl>(reader, version);
                AddFontTempl(templ.release(), true, false);
            }
        });
}

void TFontTemplates::SaveGlobal(const QString& globalPath) const
{
    SaveTemplateFile(globalPath + FFileName, QStringLiteral("@FNTTI@"), 1, [this](TWriter& writer) {
        for (const auto& templ : FIntIDs)
            if (templ->IntID() < 0) {
                writer.WriteBoolean(true);
                templ->Write(writer);
            }
    });
}

void TFontTemplates::FillComboBox(TDataComboBox& comboBox) const
{
    void* remembered = comboBox.Data();
    comboBox.clear();
    comboBox.AddItem(QStringLiteral("(ohne)"), nullptr);
    TFontTemplShortcuts& shortcuts = FontTemplShortcuts();
    for (int i = 0; i < shortcuts.Count(); ++i)
        comboBox.AddItem(ShortCutToText(shortcuts.Items(i)->ShortCut()), shortcuts.Items(i));
    // The items carry slot pointers, so the former choice can be selected again after refilling.
    // If nothing matches, "(ohne)" is taken.
    comboBox.SetData(remembered);
    if (comboBox.currentIndex() < 0)
        comboBox.setCurrentIndex(0);
}

void TFontTemplates::FillListView(QTreeWidget& listView) const
{
    listView.setUpdatesEnabled(false);
    listView.clear();
    auto addRow = [&](TFontTempl* templ) {
        auto* item = new QTreeWidgetItem(&listView);
        item->setText(0, templ->Name());
        // The row keeps a plain pointer to the template, so the view must be filled again after a
        // template has been deleted.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(templ)));
        item->setText(1, templ->Shortcut() ? ShortCutToText(templ->Shortcut()->ShortCut()) : QStringLiteral("(ohne)"));
    };
    addRow(DefaultFontTempl());
    for (TFontTempl* templ : FNames)
        addRow(templ);
    const QFontMetrics metrics(listView.font());
    int width = metrics.horizontalAdvance(listView.headerItem() ? listView.headerItem()->text(1) : QString());
    for (int i = 0; i < listView.topLevelItemCount(); ++i)
        width = std::max(width, metrics.horizontalAdvance(listView.topLevelItem(i)->text(1)));
    listView.setColumnWidth(1, width + 12);
    listView.sortItems(0, Qt::AscendingOrder);
    listView.setUpdatesEnabled(true);
}

void TFontTemplates::FillStrings(TStringObjects<TFontTempl>& strings, bool addDefault) const
{
    strings.clear();
    if (addDefault)
        strings.append({DefaultFontTempl()->DisplName(), DefaultFontTempl()});
    for (TFontTempl* templ : FNames)
        strings.append({templ->DisplName(), templ});
}

void TFontTemplates::FillStrings(TStringObjects<TFontTempl>& strings, const TFontTempl* exclude) const
{
    strings.clear();
    strings.append({DefaultFontTempl()->DisplName(), DefaultFontTempl()});
    for (TFontTempl* templ : FNames)
        if (templ != exclude)
            strings.append({templ->DisplName(), templ});
}

TFontTemplShortcuts& FontTemplShortcuts()
{
    static TFontTemplShortcuts shortcuts;
    return shortcuts;
}

TFontTemplates& FontTemplates()
{
    static TFontTemplates templates;
    return templates;
}

TFontTempl* DefaultFontTempl()
{
    // The default template has ID 0 and no owner and is never put in the list, which is why the
    // fill methods add it separately.
    static TFontTempl* const templ = [] {
        static TFontTempl instance;
        instance.SetName(QStringLiteral("(Standard)"));
        return &instance;
    }();
    return templ;
}

} // namespace helpviewer
