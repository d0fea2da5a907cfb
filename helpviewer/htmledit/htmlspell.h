// The menu of a misspelt word and the registry of every HTML control, so that a word accepted in one loses
// its marks in all.
#pragma once

#include <QList>
#include <QMenu>
#include <QStringList>

#include <functional>

namespace helpviewer {

class TLanguageInfo;
class TOrvHTMLEdit;

// Suggestions on top, a separator, "&Nie ändern" and "&Hinzufügen".
class TSpellMenu : public QMenu {
    Q_OBJECT
public:
    explicit TSpellMenu(QWidget* parent = nullptr);

    // Fills the suggestions for the word from the language and opens the menu at the global position
    // (Exec false: filled only, for a caller that opens it itself).
    void ShowPopup(const QPoint& globalPos, const QString& word, TLanguageInfo* language, bool exec = true);
    const QStringList& Variants() const { return FVariants; }
    const QString& Word() const { return FWord; }
    QAction* DontChangeAction() const { return FDontChange; }
    QAction* AddWordAction() const { return FAddWord; }

    // A suggestion was chosen: the word's text becomes it.
    std::function<void(const QString& text)> OnReplace;
    std::function<void(const QString& word)> OnDontChange;
    std::function<void(const QString& word)> OnAddWord;

private:
    QAction* FSepLine;
    QAction* FDontChange;
    QAction* FAddWord;
    QStringList FVariants;
    QString FWord;
    TLanguageInfo* FLanguage = nullptr;
    bool FHasWord = false;
};

class THtmlEditors {
public:
    void AddItem(TOrvHTMLEdit* edit) { FItems.append(edit); }
    void DelItem(TOrvHTMLEdit* edit) { FItems.removeOne(edit); }
    void WordIsCorrect(const QString& word);
    const QList<TOrvHTMLEdit*>& Items() const { return FItems; }

private:
    QList<TOrvHTMLEdit*> FItems;
};

THtmlEditors& HtmlEditors();

} // namespace helpviewer
