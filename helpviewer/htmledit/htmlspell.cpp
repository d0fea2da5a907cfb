// The menu of a misspelt word and the registry of the HTML controls.
#include "helpviewer/htmledit/htmlspell.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/spell/languages.h"
#include "helpviewer/spell/spellcheck.h"

namespace helpviewer {

// Builds a popup menu whose fixed end, a separator and two actions, is made once here, while
// ShowPopup refills the part above it for each word. The action handlers use the word and language
// stored by the last ShowPopup, then pass the word to the callback if one is set. The registry at
// the end passes an accepted word on to each registered display.
TSpellMenu::TSpellMenu(QWidget* parent) : QMenu(parent)
{
    FSepLine = addSeparator();
    FDontChange = addAction(QStringLiteral("&Nie ändern"));
    FAddWord = addAction(QStringLiteral("&Hinzufügen"));
    connect(FDontChange, &QAction::triggered, this, [this] {
        if (!FHasWord)
            return;
        SpellIgnors().Add(FWord);
        if (OnDontChange)
            OnDontChange(FWord);
    });
    connect(FAddWord, &QAction::triggered, this, [this] {
        if (!FHasWord)
            return;
        if (FLanguage)
            FLanguage->AddUserWord(FWord);
        if (OnAddWord)
            OnAddWord(FWord);
    });
}

void TSpellMenu::ShowPopup(const QPoint& globalPos, const QString& word, TLanguageInfo* language, bool exec)
{
    FWord = word;
    FHasWord = true;
    // Kept without ownership: the language must still exist when "&Hinzufügen" is triggered.
    FLanguage = language;
    FVariants.clear();
    if (language)
        language->GetVariants(word, FVariants);
    const QList<QAction*> items = actions();
    // Items above the separator are the old suggestions; stopping there spares the fixed actions.
    for (QAction* item : items) {
        if (item == FSepLine)
            break;
        removeAction(item);
        // Deferred, so an action still emitting its signal is not destroyed under it.
        item->deleteLater();
    }
    for (const QString& variant : std::as_const(FVariants)) {
        QAction* item = new QAction(variant, this);
        insertAction(FSepLine, item);
        connect(item, &QAction::triggered, this, [this, variant] {
            if (FHasWord && OnReplace)
                OnReplace(variant);
        });
    }
    if (exec)
        popup(globalPos);
}

void THtmlEditors::WordIsCorrect(const QString& word)
{
    for (TOrvHTMLEdit* edit : std::as_const(FItems))
        edit->WordIsCorrect(word);
}

THtmlEditors& HtmlEditors()
{
    static THtmlEditors editors;
    return editors;
}

} // namespace helpviewer
