// The topic display: an HTML engine view in browse mode that loads page text, corrects it and reports page events.
#pragma once

#include "helpviewer/css/cssmodel.h"
#include "helpviewer/css/htmlstyles.h"
#include "helpviewer/htmledit/markupref.h"
#include "platform/wintypes.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>

class TReader;
class TWriter;
class QTimer;

class QPainter;
class QWebChannel;

namespace helpviewer {

class TFormatTemplates;
class THtmlListTempl;
class TLanguagePool;
class TSpellMenu;

class TOrvHTMLEdit;

// What the page agent reports of the page (called from the agent's isolated world only).
class TPageBridge : public QObject {
    Q_OBJECT
public:
    explicit TPageBridge(TOrvHTMLEdit* edit);
public slots:
    void pageEvent(const QString& kind, const QVariantMap& data);

private:
    TOrvHTMLEdit* FEdit;
};

// The page: refuses every main-frame navigation but the topic load and its reload, and opens no windows.
class TTopicPage : public QWebEnginePage {
    Q_OBJECT
public:
    TTopicPage(QWebEngineProfile* profile, TOrvHTMLEdit* edit);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    TOrvHTMLEdit* FEdit;
};

// A find-and-replace hit: where it is and what is left to search.
struct TFindResult {
    bool Found = false;
    QPoint FoundPos; // global: the line's x and base line
    int LineHeight = 0;
    TMarkupPointer SearchStart;
    TMarkupPointer SearchEnd;
};

// One word of the keyword scanner; Index counts the words from 0.
struct TKeywordWord {
    bool Found = false;
    QString Word;
    TMarkupPointer Start;
    TMarkupPointer End;
    int Index = -1;
};

// The topic display. In browse mode (the viewer's) it loads, corrects and reports; in edit mode the page is
// editable and the edit layer marks, protects, queries and repairs it. The edit operations run in the page:
// each takes a completion callback that gets the result (called on the GUI thread, later).
class TOrvHTMLEdit : public QWebEngineView {
    Q_OBJECT
public:
    explicit TOrvHTMLEdit(QWidget* parent = nullptr);
    ~TOrvHTMLEdit() override;

    // Loads a page text; when it is loaded and corrected, OnSetSource runs and then sourceSet is emitted
    // (in edit mode once the behaviours are attached).
    void SetSource(const QString& html);
    const QString& Source() const { return FSource; }
    // True from SetSource until the page is wired.
    bool Busy() const { return FBusy; }
    // The URL of the page being shown; only it may load in the main frame.
    const QUrl& PageUrl() const { return FPageUrl; }

    // Browse mode is the default; switching reloads the page shown.
    bool BrowseMode() const { return FBrowseMode; }
    void SetBrowseMode(bool value);

    // Browse mode: scrolls the first anchor named exactly Name to the top; edit mode: the caret goes behind it.
    void JumpToTarget(const QString& name);
    // Runs an agent function in the agent's world; the result goes to Done (may be empty).
    void RunAgent(const QString& call, const std::function<void(const QVariant&)>& done = {});
    // Calls a function of the edit layer with plain arguments (handles as numbers); nothing in browse mode.
    void CallEdit(const QString& function, const QVariantList& args,
                  const std::function<void(const QVariant&)>& done = {});
    // Zoom percent over the screen's default zoom.
    void SetZoom(int zoom, int defaultZoom);
    // Whether SetZoom can show that zoom: the engine scales pages from a quarter to five times their size.
    static bool ZoomShowable(int zoom, int defaultZoom);
    // The smallest and the largest zoom SetZoom shows.
    static int SmallestZoom(int defaultZoom);
    static int LargestZoom(int defaultZoom);

    // Edit-mode settings; the marks follow at once.
    bool AutoTargets() const { return FAutoTargets; }
    void SetAutoTargets(bool value) { FAutoTargets = value; }
    bool AutoZeroBorders() const { return FAutoZeroBorders; }
    void SetAutoZeroBorders(bool value) { FAutoZeroBorders = value; }
    bool ShowParaBr() const { return FShowParaBr; }
    void SetShowParaBr(bool value);
    bool ShowTargets() const { return FShowTargets; }
    void SetShowTargets(bool value);
    bool ShowZeroBorders() const { return FShowZeroBorders; }
    void SetShowZeroBorders(bool value);
    bool SpellCheck() const { return FSpellCheck; }
    void SetSpellCheck(bool value);
    // Tells the page which of the handlers below are assigned (done on every load): keys they take over are
    // held back in the page.
    void SyncHandlers();
    // Attaches the behaviours again (edit mode only).
    void UpdateBehaviors(const std::function<void()>& done = {});
    void UpdateImages();

    // ---- element queries, selection and markup pointers
    using TElementDone = std::function<void(const THtmlElementRef&)>;
    using TElementsDone = std::function<void(const THtmlElementRefs&)>;
    using TBoolDone = std::function<void(bool)>;
    using TTextDone = std::function<void(const QString&)>;
    using TPointerDone = std::function<void(const TMarkupPointer&)>;
    using TColorDone = std::function<void(TColor)>;

    void GetBodyElement(const TElementDone& done);
    // The first element a CSS selector picks.
    void QueryElement(const QString& selector, const TElementDone& done);
    void GetDivTag(const TElementDone& done);
    void GetCurrentElement(const TElementDone& done);
    void GetCurrentImgElement(const TElementDone& done);
    void GetSelectionType(const TTextDone& done); // "None", "Text" or "Control"
    // Selects an element as a whole (a control selection); any caret move ends it.
    void SelectElement(const THtmlElementRef& element);
    void GetSelectedElements(const QString& tagName, const TElementsDone& done);
    void GetSelection(const std::function<void(const TMarkupPointer& selStart, const TMarkupPointer& selEnd)>& done);
    void GetSelectionStart(const TPointerDone& done);
    void GetSelectionEnd(const TPointerDone& done);
    void GetSelOuterHTML(const TTextDone& done);
    void RangeHasHtmlText(const QStringList& strings, const TBoolDone& done);
    void GetElementAtPoint(int x, int y, const TElementDone& done);
    void GetAllTags(const THtmlElementRef& element, const std::function<void(const QStringList&)>& done);
    // The nearest element with the tag at or above Current (null: the element at the caret).
    void GetElementType(const QString& name, const THtmlElementRef& current, const TElementDone& done);
    void GetParaElement(bool findPreTag, const THtmlElementRef& current, const TElementDone& done);
    void GetElement(const QString& tagName, const QString& className, const THtmlElementRef& current,
                    const TElementDone& done);
    void GetHrefElement(const THtmlElementRef& current, const TElementDone& done);
    void FindParentElement(const THtmlElementRef& element, const QString& tagName, const TElementDone& done);
    void GetTableAbove(const THtmlElementRef& table, const TElementDone& done);
    void InSectionFrame(const THtmlElementRef& current, const TBoolDone& done);
    void GetParents(const THtmlElementRef& element,
                    const std::function<void(const THtmlElementRef& atStart, const THtmlElementRef& atEnd)>& done);
    void GetPointerTo(const THtmlElementRef& element, TAdjacency adjacency, const TPointerDone& done);
    void ElementIsBetween(const THtmlElementRef& element, const TMarkupPointer& sPtr, const TMarkupPointer& ePtr,
                          const TBoolDone& done);
    // The declarations of the first rule with the selector (any case); empty text and false when there is none.
    void FindRuleStyle(const QString& name, const std::function<void(bool found, const QString& cssText)>& done);
    void GetRuleStyle(const QString& name, const QString& newStyle, const TTextDone& done);
    void GetCurrentFontStyle(const THtmlElementRef& element, const std::function<void(const THtmlFontStyles&)>& done);
    void GetCurrentFontStyle(const TMarkupPointer& position, const std::function<void(const THtmlFontStyles&)>& done);
    // Fills AllStyles.
    void GetAllFontStyles(const std::function<void(const THtmlFontStyles&)>& done);
    const THtmlFontStyles& AllStyles() const { return FAllStyles; }
    void GetBackColor(const TFormatTemplates& templates, const TColorDone& done);
    void GetForeColor(const TFormatTemplates& templates, const TColorDone& done);
    // clNone when nothing up to the root has a background colour.
    void GetCurrentBgColor(const THtmlElementRef& element, const TColorDone& done);
    // Of the selected-paragraph list, which the caller has loaded.
    void GetCurrentListTempl(const std::function<void(THtmlListTempl* templ, const QString& startValue)>& done);
    void GetCurrentSpanClass(const TTextDone& done);

    // Pointers: new ones, moved, compared, stepped. A pointer lives until released or the next load.
    void NewPointer(const TPointerDone& done);
    void GetCaretPointer(const TPointerDone& done);
    void MovePointer(const TMarkupPointer& pointer, const THtmlElementRef& element, TAdjacency adjacency,
                     const std::function<void()>& done = {});
    void ComparePointers(const TMarkupPointer& a, const TMarkupPointer& b, const std::function<void(int)>& done);
    void StepPointer(const TMarkupPointer& pointer, bool right, const std::function<void(const TMarkupStep&)>& done);
    void CurrentScope(const TMarkupPointer& pointer, const TElementDone& done);
    void ReleasePointer(const TMarkupPointer& pointer);

    // ---- markup walks, paragraph guarantees and element primitives
    void NextElementStart(const TMarkupPointer& startPos, const TMarkupPointer& endPos, const QString& tagName,
                          const TElementDone& done);
    void PrevElementStart(const TMarkupPointer& startPos, const TMarkupPointer& endPos, const QString& tagName,
                          const TElementDone& done);
    void NextElementOfType(const TMarkupPointer& startPos, const TMarkupPointer& endPos, const QString& name,
                           const TElementDone& done);
    void FindElementInRange(const TMarkupPointer& startPos, const TMarkupPointer& endPos, const QString& tagName,
                            const TElementDone& done);
    void GetParagraphChildren(const THtmlElementRef& element, const TElementsDone& done);
    void CaretIntoParagraph(const THtmlElementRef& element, const TBoolDone& done);
    void EnsureParagraphAt(const TMarkupPointer& ptr, const THtmlElementRef& element,
                           const std::function<void(bool ok, bool newPara)>& done);
    void SkipNonEditableLeft(const THtmlElementRef& element, const TMarkupPointer& ptr, const TElementDone& done);
    void SkipNonEditableRight(const THtmlElementRef& element, const TMarkupPointer& ptr, const TElementDone& done);
    void EnsureTrailingParagraph(const std::function<void()>& done = {});
    void InsertClassSpan(const QString& className, const TMarkupPointer& startPos, const TMarkupPointer& endPos,
                         const TElementDone& done = {});
    // A new element outside the page, from its tag name and attribute text.
    void CreateElement(const QString& tagName, const QString& attributes, const TElementDone& done);
    void CreateClonedElement(const THtmlElementRef& source, const TElementDone& done);
    // Puts Element, empty, at the start of Parent's content.
    void AppendElement(const THtmlElementRef& parent, const THtmlElementRef& element, const TElementDone& done = {});
    void DeleteElement(const THtmlElementRef& element, bool delInnerHtml, const std::function<void()>& done = {});
    // With a template the element goes into a list of it; without one its list item leaves the list.
    void ApplyListTemplate(const THtmlElementRef& element, const THtmlListTempl* listTempl,
                           const std::function<void()>& done = {});
    void GetOuterHTML(const THtmlElementRef& element, const TTextDone& done);

    // ---- find and replace, targets, keyword scanner and caret movement
    void FindForReplace(const QString& text, bool matchWholeWordsOnly, bool matchCase, bool matchReverse,
                        bool rangeOnly, bool fromCaretPos, const std::function<void(const TFindResult&)>& done);
    // Continues a search with the pointers a hit gave; the hit is never found again.
    void FindNextReplace(const QString& text, bool matchWholeWordsOnly, bool matchCase, bool matchReverse,
                         bool rangeOnly, const TMarkupPointer& searchStart, const TMarkupPointer& searchEnd,
                         const std::function<void(const TFindResult&)>& done);
    void RemoveReplaceHighlight();
    void FindTarget(const QString& name, const TElementDone& done);
    void FindElement(const QString& tagName, const QString& id, const TElementDone& done);
    void KeywordSearchStart(const TBoolDone& done);
    void KeywordSearchNext(const std::function<void(const TKeywordWord&)>& done);
    // The word after After, without moving the scanner.
    void KeywordSearchPeek(const TKeywordWord& after, const std::function<void(const TKeywordWord&)>& done);
    // The next KeywordSearchNext continues behind Last.
    void KeywordSearchSkip(const TKeywordWord& last);
    void KeywordSearchEnd();
    // The whole body's words, handed over in batches as the page finds them; the page works in slices of
    // at most 8 ms. Done gets the number of slices and the longest one in ms.
    void KeywordScan(const std::function<void(const QStringList& words)>& batch,
                     const std::function<void(int slices, double longestMs)>& done);
    void GetWordWithCaret(const TTextDone& done);
    void MoveCaret(const TMarkupPointer& newPos);
    void MoveCaretToPtr(const TMarkupPointer& ptr, bool makeVisible);
    void MoveCaretToElement(const THtmlElementRef& toElement, bool makeVisible);
    void MoveCaretToElement(const THtmlElementRef& toElement, TAdjacency adjacency, bool makeVisible);
    void MoveToPrevParaEnd(const std::function<void(bool moved, const THtmlElementRef& scoped, bool newPara)>& done);
    void MoveToSectionText(const THtmlElementRef& current, const std::function<void()>& done = {});

    // ---- document corrections
    void CorrectParaTags(const std::function<void()>& done = {});
    void CorrectListItems(const std::function<void()>& done = {});
    void CorrectCrossFontTags(const std::function<void()>& done = {});
    void CorrectOuterParaFonts(const std::function<void()>& done = {});
    void CorrectOverlappedTags(const std::function<void()>& done = {});

    // ---- class, link, table and style-rule maintenance
    void ChangeElementClasses(const QString& tagName, const QString& oldClass, const QString& newClass,
                              const std::function<void()>& done = {});
    void DeleteClassName(const QString& tagName, const QString& className, const std::function<void()>& done = {});
    void DeleteClassTags(const QString& tagName, const QString& className, const std::function<void()>& done = {});
    void DeleteHRClass(const QString& className, const std::function<void()>& done = {});
    void DeleteParaClass(const QString& className, const std::function<void()>& done = {});
    void DeleteTableClass(const QString& className, const std::function<void()>& done = {});
    void DeleteSpanTags(const QString& className, const std::function<void()>& done = {});
    void DeleteLinks(const QString& href, const std::function<void()>& done = {});
    void DeleteTable(const THtmlElementRef& table, const std::function<void()>& done = {});
    void DeleteRuleStyle(const QString& selector, const std::function<void()>& done = {});

    // ---- character formatting through FONT elements with inline styles
    // Applies a change request (leave-unchanged marks for all it does not touch) to the selection.
    void ChangeFontStyles(const THtmlFontStyles& newStyles, const std::function<void()>& done = {});
    void ChangeObsoleteTags(const std::function<void()>& done = {});
    void DeleteObsoleteFontTags(const std::function<void()>& done = {});
    // The element's tags become NewTag's around its content (none without content).
    void ChangeElementToOtherTag(const THtmlElementRef& element, const QString& newTag, const QString& cssText,
                                 const TElementDone& done = {});
    void ChangeElementToFontTag(const THtmlElementRef& element, const QString& cssText, const TElementDone& done = {});
    // The empty FONT the last formatting of a caret made (null when none is left).
    void LastFontInsert(const TElementDone& done);
    // Fills HasStyles and AllStyles from the selection; false without a text selection.
    void UpdateFontStyles(const TBoolDone& done = {});
    const THtmlFontStyles& HasStyles() const { return FHasStyles; }
    bool StyleIsBold() const { return FHasStyles.fsBold == cbChecked; }
    bool StyleIsItalic() const { return FHasStyles.fsItalic == cbChecked; }
    bool StyleIsUnderline() const { return FHasStyles.fsUnderline == cbChecked; }
    // Each reads the selection's formatting first and does nothing when it already is the value.
    void SetBold(bool value, const std::function<void()>& done = {});
    void SetItalic(bool value, const std::function<void()>& done = {});
    void SetUnderline(bool value, const std::function<void()>& done = {});
    void SetFontSize(const THtmlValue& value, const std::function<void()>& done = {});
    void SetForeColor(TColor color, const std::function<void()>& done = {});
    void SetBackColor(TColor color, const std::function<void()>& done = {});
    void SetFontName(const QString& name, const TBoolDone& done = {});
    // The bold, italic and underline keys: off when the whole selection has it, else on.
    void ToggleBold(const std::function<void()>& done = {});
    void ToggleItalic(const std::function<void()>& done = {});
    void ToggleUnderline(const std::function<void()>& done = {});
    // The engine's own undo and redo of what typing did.
    void Undo();
    void Redo();

    // ---- structural edits
    void SetInnerHtml(const THtmlElementRef& element, const QString& html, const std::function<void()>& done = {});
    void SetSelOuterHTML(const QString& text, bool isHtml, const std::function<void()>& done = {});
    void SetSelection(const TMarkupPointer& start, const TMarkupPointer& end);
    void SetSelection(const THtmlElementRef& element);
    void RemoveSpanTag(const std::function<void()>& done = {});
    // Splits at the pointer (null: the caret); the result is the second half.
    void SplitOuterElement(const THtmlElementRef& element, const TMarkupPointer& split, const TElementDone& done = {});
    void SplitScopedElements(const TMarkupPointer& split, const std::function<void()>& done = {});
    void SplitParaElement(const THtmlElementRef& para, const TMarkupPointer& split, const TElementDone& done = {});
    void SplitTable(const THtmlElementRef& table, int rowIndex, const TElementDone& done = {});
    // The selected paragraphs (SelectedParas, loaded by the caller) into or out of a list of the template.
    void ToggleList(const THtmlListTempl* listTempl, const std::function<void()>& done = {});
    // P and PRE follow whether the templates call their class preformatted.
    void UpdatePreParas(const TFormatTemplates& templates, const std::function<void()>& done = {});
    void UpdateUnknownLinks(QChar linkType, const QString& name, int number, const std::function<void()>& done = {});
    void RenameHRTags(const QString& oldName, const QString& newName);
    void RenameListClass(const QString& oldName, const QString& newName);
    void RenameParaTags(const QString& oldName, const QString& newName);
    void RenameSpanTags(const QString& oldName, const QString& newName);
    void RenameTableClasses(const QString& oldName, const QString& newName);
    void RenameStyle(const QString& oldName, const QString& newName, const std::function<void()>& done = {});
    void UpdateRuleStyle(const QString& selector, const QString& newStyle, const std::function<void()>& done = {});
    void Test1(const TElementDone& done = {});
    // Reloads the page's current text, keeping the selection; Done runs once it is loaded.
    void TextRefresh(const std::function<void()>& done = {});
    void WaitWhileBusy(const std::function<void()>& done);
    // Selection start and length as character offsets in the body text.
    void UndoSave(TWriter& writer, const std::function<void()>& done = {});
    void UndoRestore(TReader& reader, const std::function<void()>& done = {});

    // ---- inserting elements, tables and indentation
    void InsertElement(const QString& tagName, const QString& htmlText, const TElementDone& done = {});
    void InsertElement(const QString& tagName, const TMarkupPointer& insertStart, const TMarkupPointer& insertEnd,
                       const QString& htmlText, const TElementDone& done = {});
    void InsertElement(const THtmlElementRef& element, const TElementDone& done = {});
    void InsertElement(const THtmlElementRef& element, const THtmlElementRef& startTag, TAdjacency startAdj,
                       const THtmlElementRef& endTag, TAdjacency endAdj, const TElementDone& done = {});
    void InsertElement(const THtmlElementRef& element, const THtmlElementRef& outerElement,
                       const TElementDone& done = {});
    // Removes the element's tags; its content stays.
    void RemoveElement(const THtmlElementRef& element, const std::function<void()>& done = {});
    void EncloseElement(const QString& tagName, const QString& htmlText, const TElementDone& done = {});
    void InsertAnchorElement(const QString& className, const QString& href, const TElementDone& done = {});
    void InsertButtonElement(const QString& attributes, const QString& content, const TElementDone& done = {});
    void InsertObjectElement(const QString& attributes, const QString& params, const QString& id,
                             const TElementDone& done = {});
    void InsertHRElement(const QString& attributes, const TElementDone& done = {});
    void InsertParaTag(const THtmlElementRef& element, bool afterElement, const TElementDone& done = {});
    void InsertSpanTag(const QString& className, const std::function<void()>& done = {});
    void InsertTarget(const QString& htmlText, const TElementDone& done = {});
    void InsertFontElement(const THtmlFontStyles& newStyles, const TMarkupPointer& insertStart,
                           const TMarkupPointer& insertEnd, const TElementDone& done = {});
    void InsertFontElement(const TMarkupPointer& insertStart, const TMarkupPointer& insertEnd, const QString& style,
                           const TElementDone& done = {});
    void InsertNewFontFamily(const TMarkupPointer& insertStart, const TMarkupPointer& insertEnd,
                             const QString& familyName, const QString& currentStyle, const TElementDone& done = {});
    // At the pointer (null: the caret).
    void InsertText(const QString& text, const TMarkupPointer& insertPos, const std::function<void()>& done = {});
    void GetInsertPos(const TPointerDone& done);
    // False with fewer than one column.
    void InsertTable(int numRows, int numCols, const QString& caption, const TBoolDone& done = {});
    void InsertTableRow(const THtmlElementRef& table, int index, const std::function<void()>& done = {});
    void InitNewCell(const THtmlElementRef& newCell, const THtmlElementRef& fromCell, const QString& cellText,
                     const std::function<void()>& done = {});
    void InitNewCell(const THtmlElementRef& newCell, const QString& cellWidth, const QString& cellHeight,
                     const QString& cellText, const std::function<void()>& done = {});
    void CombineTables(const THtmlElementRef& table1, const THtmlElementRef& table2,
                       const std::function<void()>& done = {});
    void ChangeTableToText(const THtmlElementRef& table, const std::function<void()>& done = {});
    // On the selected-paragraph list, which the caller has loaded.
    void IndentationIncrease(int delta, const std::function<void()>& done = {});
    void IndentationDecrease(int delta, const std::function<void()>& done = {});

    // ---- spelling
    // The languages the pass asks (the program's pool unless set).
    void SetLanguagePool(TLanguagePool* pool) { FLanguagePool = pool; }
    // A pass over the whole page; Update keeps the marks still valid, SkipCaretWord leaves the word typed.
    void SpellCheckDocument(bool update, bool skipCaretWord, const std::function<void()>& done = {});
    void UpdateSpellHighlights(bool update, const std::function<void()>& done = {});
    // Removes the word's marks (any letter case).
    void WordIsCorrect(const QString& word);
    void SpellCheckAddWord(const QString& word);
    void SpellCheckDontChange(const QString& word);
    void ChangeSpellCheckWord(const QString& oldWord, const QString& newWord, const TBoolDone& done = {});
    // The next mark (its word); false once after the last, then the walk starts again.
    void WalkThroughHighlights(const std::function<void(bool found, const QString& word)>& done);
    void ResetHighlightWalking();
    void HighlightsDump(const std::function<void(const QStringList&)>& done);
    TSpellMenu* SpellMenu() const { return FSpellMenu; }

    // Formatting and change events.
    std::function<void()> OnBeforeBold;
    std::function<void()> OnBeforeItalic;
    std::function<void()> OnBeforeUnderline;
    std::function<void()> OnToggleBold;
    std::function<void()> OnToggleItalic;
    std::function<void()> OnToggleUnderline;
    std::function<void()> OnChange;

    // Every main-frame navigation other than the page's own load: set Cancel to let it pass (it starts true).
    std::function<void(const QString& url, bool& cancel)> OnBeforeNavigate;
    // The page is loaded and corrected; handlers read the page here.
    std::function<void()> OnSetSource;
    // Page events the agent reports (link, button, popup, hidePopups, contextmenu, copy, paperclip).
    std::function<void(const QString& kind, const QVariantMap& data)> OnPageEvent;
    // Ctrl+wheel over the page, in whole notches (away from the reader: positive). While assigned the engine does
    // not zoom the page by the wheel on its own: the owner zooms, so that its zoom stays the one zoom of the page.
    std::function<void(int notches)> OnZoomWheel;

    // Edit-mode events.
    std::function<void()> OnAfterDelete;
    std::function<void(const TMarkupPointer& pasteStart, const TMarkupPointer& pasteEnd)> OnAfterPaste;
    std::function<void()> OnBeforeCopy;
    std::function<void()> OnBeforeCut;
    std::function<void()> OnBeforeDelete;
    std::function<void()> OnBeforePaste;
    std::function<void()> OnPaste;
    std::function<void()> OnCopy;
    std::function<void()> OnCut;
    std::function<void()> OnDelete;
    std::function<void()> OnDblClick;
    // A deleting key would remove one target anchor: set Delete to let it.
    std::function<void(const THtmlElementRef& target, bool& del)> OnDeleteTarget;
    // ... several: the key is swallowed.
    std::function<void(const QStringList& targets)> OnDeleteTargets;
    // Paints an owner-drawn image (an IMG with an id) into a picture of its size.
    std::function<void(const THtmlElementRef& element, QPainter& canvas, const QRect& outRect)> OnDrawImage;
    std::function<void()> OnDrop;
    std::function<void()> OnRedo;
    std::function<void()> OnUndo;
    // Ctrl+Shift with a letter or digit; Key is the key code ('A' = 65).
    std::function<void(int key, Qt::KeyboardModifiers shift, bool& handled)> OnShortcut;
    // The engine has no resize handles for images: these never fire.
    std::function<void(const THtmlElementRef& element, bool& allowed)> OnTableResizeStart;
    std::function<void(const THtmlElementRef& element)> OnTableResizeEnd;

    // A navigation the page asks for in the main frame; true lets it load.
    bool AllowNavigation(const QUrl& url);
    void DeliverPageEvent(const QString& kind, const QVariantMap& data);

signals:
    void sourceSet();
    // The engine's process of the page ended abnormally or could not start: the page is gone and no load waits.
    void renderProcessLost();

protected:
    // The engine's widget that takes the page's input comes and goes as the page's process does: each is watched.
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageLoaded(bool ok);
    // Runs the wiring call of the page that loaded, with the agent first where the page lacks it.
    void wireAgent(const QString& call, const QUrl& loaded, const std::function<void(const QVariant&)>& done);
    void loadLost();
    void runLoadDone();
    void deliverEditEvent(const QString& kind, const QVariantMap& data);
    void setEditOption(const QString& name, bool value);
    void prepareEditLayer();
    // The edit layer's settings as a script literal.
    QString jsonOptions() const;
    QVariantMap editOptions() const;
    // Done, dropped once the display is being destroyed.
    std::function<void(const QVariant&)> whileAlive(const std::function<void(const QVariant&)>& done) const;
    void elementCall(const QString& function, const QVariantList& args, const TElementDone& done);
    void elementsCall(const QString& function, const QVariantList& args, const TElementsDone& done);
    void voidCall(const QString& function, const QVariantList& args, const std::function<void()>& done);
    void findCall(const QString& function, const QVariantList& args,
                  const std::function<void(const TFindResult&)>& done);
    void fontStylesOfChain(const QVariant& chain, const std::function<void(const THtmlFontStyles&)>& done);
    void applyRequest(const THtmlFontStyles& request, const std::function<void()>& done);
    void toggleStyle(TCheckBoxState THtmlFontStyles::*field, const std::function<void()>& before,
                     const std::function<void()>& toggled, const std::function<void()>& done);
    void setStyle(TCheckBoxState THtmlFontStyles::*field, bool value, const std::function<void()>& before,
                  const std::function<void()>& toggled, const std::function<void()>& done);
    void setColor(QString THtmlFontStyles::*field, TColor color, const std::function<void()>& done);
    void indentation(int delta, bool increase, const std::function<void()>& done);
    void answerSpellWords(const QVariantMap& data);
    void showSpellMenu(const QVariantMap& data);
    void colorWalk(const TFormatTemplates& templates, bool back, const TColorDone& done);

    QString FSource;
    QUrl FPageUrl;
    bool FBusy = false;
    bool FBrowseMode = true;
    bool FAutoTargets = false;
    bool FAutoZeroBorders = false;
    bool FShowParaBr = true;
    bool FShowTargets = true;
    bool FShowZeroBorders = true;
    bool FSpellCheck = false;
    THtmlFontStyles FAllStyles;
    THtmlFontStyles FHasStyles;
    TLanguagePool* FLanguagePool = nullptr;
    TSpellMenu* FSpellMenu = nullptr;
    QTimer* FSpellTimer = nullptr;
    // Eighths of a degree of Ctrl+wheel turns not yet a whole notch (a fine wheel sends parts of one).
    int FZoomWheelRest = 0;
    bool FCheckOnMove = false;
    std::function<void()> FSpellDone;
    int FSpellPass = -1;     // the page's number of the pass FSpellDone waits for
    int FSpellFinished = -1; // the last pass whose last slice was answered
    std::function<void()> FLoadDone;
    std::function<void(const QStringList&)> FScanBatch;
    std::function<void(int, double)> FScanDone;
    QWebChannel* FChannel;
    // False from the start of the destructor: the engine answers every call still open, with an empty value, when
    // the page goes with the display, and by then the display and whoever asked are being torn down.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// A text as a script string literal.
QString JsString(const QString& text);
// A style record as the page's twin of it reads it.
QVariantMap FontStylesArg(const THtmlFontStyles& styles);
// A style as the page hands it out (property names and texts).
THtmlStyle StyleFromMap(const QVariant& value);

// The script that runs in every page, in a world of its own; it does the DOM work for the control.
QString PageAgentScript();
// The edit layer, loaded into the same world in edit mode only.
QString EditAgentScript();
// Design mode and the mark rules of edit mode, set up as soon as the document exists.
QString EditRulesScript();

} // namespace helpviewer
