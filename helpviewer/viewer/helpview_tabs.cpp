// The viewer window's navigation tabs (contents, index, search, favourites) and its topic choice.
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/markedtext.h"
#include "helpviewer/viewer/selecttopic.h"
#include "helpviewer/viewer/viewericons.h"

#include "widgets/frmstatus.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace helpviewer {

namespace {

// Builds the four-tab navigation pane and turns what the reader picks there into a topic handed to
// FMain.ShowTopic. Rows and tree nodes carry a raw pointer to their model object under
// Qt::UserRole, so handlers read the choice from the selected row rather than from its position.
// createNavigation has to run first, since the tab methods use the widgets it makes. A search
// leaves its term in FSearchKey and FSearchExact, which BtnSuchAnzeigenClick passes on to the
// window that shows the topic. The SelectTopic overloads answer links that lead to several topics,
// by menu or by dialog.
TImgButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new TImgButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    return button;
}

// Reads back the pointer that fillTopicRows stored. A null row gives a null topic, so callers can
// pass the result of selectedRow unchecked.
TTopic* rowTopic(const QListWidgetItem* row)
{
    return row ? static_cast<TTopic*>(row->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The row the reader chose: a current row that Ctrl+click left unselected is no choice.
QListWidgetItem* selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> rows = list->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

// The trees here keep Qt's default single selection, so the first selected node is the only one.
QTreeWidgetItem* selectedNode(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> nodes = tree->selectedItems();
    return nodes.isEmpty() ? nullptr : nodes.first();
}

// Rebuilds the list from nothing: clear() deletes the old rows, so a row pointer taken before this
// call must not be used after it.
void fillTopicRows(QListWidget* list, const TTopicList& topics)
{
    list->clear();
    for (const auto& [caption, topic] : topics) {
        auto* row = new QListWidgetItem(caption, list);
        row->setData(Qt::UserRole, QVariant::fromValue<void*>(topic));
    }
    // Rows end up ordered by caption, so a row number says nothing about the position in topics;
    // look a topic up by its stored pointer instead.
    list->sortItems();
}

} // namespace

// The order of the addTab calls fixes the tab numbers: contents 0, index 1, search 2, favourites
// 3. The Show... methods and the currentChanged handler use these numbers as literals, so a moved
// or inserted tab means changing them too.
void TFrmHelpView::createNavigation()
{
    PnNavigation = new QWidget(Splitter1);
    PnNavigation->setObjectName(QStringLiteral("PnNavigation"));
    auto* navLayout = new QVBoxLayout(PnNavigation);
    navLayout->setContentsMargins(4, 4, 4, 4);
    PCNavigation = new QTabWidget(PnNavigation);
    PCNavigation->setObjectName(QStringLiteral("PCNavigation"));
    PCNavigation->setVisible(false);
    navLayout->addWidget(PCNavigation);

    // Contents.
    TVInhalt = new QTreeWidget;
    TVInhalt->setObjectName(QStringLiteral("TVInhalt"));
    TVInhalt->setHeaderHidden(true);
    TVInhalt->setIndentation(19);
    {
        std::vector<QTreeWidgetItem*> nodes;
        // Parent is an index into the nodes made so far, and a negative one means top level.
        // Parents -1, 0, 0, -1 give one heading with two children, then a second heading. This
        // needs each parent to come before its children, and one push_back per node to keep the
        // indices in step.
        for (const TContentNode& node : FMain.Model.Content.TreeNodes()) {
            QTreeWidgetItem* item =
                node.Parent < 0 ? new QTreeWidgetItem(TVInhalt) : new QTreeWidgetItem(nodes[size_t(node.Parent)]);
            item->setText(0, node.Item->Titel);
            item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(node.Item));
            // New nodes start collapsed, hence the closed image; refreshIcon swaps it later.
            item->setIcon(0, contentIcon(*node.Item, false));
            nodes.push_back(item);
        }
    }
    // Headings show their open or closed image as their nodes open and close.
    auto refreshIcon = [this](QTreeWidgetItem* node) {
        if (auto* entry = static_cast<TContentItem*>(node->data(0, Qt::UserRole).value<void*>()))
            node->setIcon(0, contentIcon(*entry, node->isExpanded()));
    };
    connect(TVInhalt, &QTreeWidget::itemExpanded, this, refreshIcon);
    connect(TVInhalt, &QTreeWidget::itemCollapsed, this, refreshIcon);
    PMTreeView = new QMenu(this);
    PMTreeView->setObjectName(QStringLiteral("PMTreeView"));
    PMTreeView->addAction(QStringLiteral("Alle öffnen"), TVInhalt, &QTreeWidget::expandAll);
    PMTreeView->addAction(QStringLiteral("Alle schließen"), TVInhalt, &QTreeWidget::collapseAll);
    PMTreeView->addSeparator();
    PMTreeView->addAction(AcDaDruckvorschau);
    PMTreeView->addAction(AcPrint);
    TVInhalt->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the tree, Qt reports this position in viewport coordinates, so the
    // viewport and not the tree has to map it to the screen.
    connect(TVInhalt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PMTreeView->popup(TVInhalt->viewport()->mapToGlobal(at)); });
    // Opens a topic as soon as its entry becomes current, by mouse or by keyboard. FTocSetting is
    // raised while code moves the selection itself, so that such a move does not open a topic; a
    // null item means the selection was cleared.
    connect(TVInhalt, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (FTocSetting || !item)
            return;
        auto* entry = static_cast<TContentItem*>(item->data(0, Qt::UserRole).value<void*>());
        TTopic* topic = entry ? entry->Topic : NoTopic();
        // A page that cannot be shown was told of: the tree marks the topic shown again, which "Drucken" prints
        // (once the click that chose the entry is through).
        if (!FMain.ShowTopic(topic, true) && topic != NoTopic() && topic->HTMLText().isEmpty())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // currentItemChanged fires only when the current item really changes. With the
                    // failed entry left current, a second click on it would do nothing. The flag
                    // is lowered again before syncContents runs.
                    FTocSetting = true;
                    TVInhalt->setCurrentItem(nullptr);
                    TVInhalt->clearSelection();
                    FTocSetting = false;
                    syncContents();
                },
                Qt::QueuedConnection);
    });
    PCNavigation->addTab(TVInhalt, QStringLiteral("Inhalt"));

    // Index.
    auto* tsIndex = new QWidget;
    auto* indexLayout = new QVBoxLayout(tsIndex);
    indexLayout->addWidget(new QLabel(QStringLiteral("Zu suchendes Schlüsselwort:"), tsIndex));
    EdtIdxKeyword = new QLineEdit(tsIndex);
    EdtIdxKeyword->setObjectName(QStringLiteral("EdtIdxKeyword"));
    indexLayout->addWidget(EdtIdxKeyword);
    TVKeywords = new QTreeWidget(tsIndex);
    TVKeywords->setObjectName(QStringLiteral("TVKeywords"));
    TVKeywords->setHeaderHidden(true);
    TVKeywords->setRootIsDecorated(false);
    TVKeywords->setIndentation(19);
    // The delegate gets a callback instead of a fixed text, so each call reads FIdxFilter as
    // fillIndex last left it. The false stands where the search list passes its whole-word
    // setting.
    TVKeywords->setItemDelegate(new TMarkedTextDelegate([this] { return TMarkTerm{FIdxFilter, false}; }, TVKeywords));
    indexLayout->addWidget(TVKeywords, 1);
    BtnIdxAnzeigen = makeButton(tsIndex, "BtnIdxAnzeigen", QStringLiteral("Anzeigen"));
    BtnIdxAnzeigen->setEnabled(false);
    indexLayout->addWidget(BtnIdxAnzeigen, 0, Qt::AlignRight);
    connect(EdtIdxKeyword, &QLineEdit::textChanged, this, [this] { fillIndex(); });
    connect(TVKeywords, &QTreeWidget::itemSelectionChanged, this,
            [this] { BtnIdxAnzeigen->setEnabled(selectedNode(TVKeywords) != nullptr); });
    // click() does nothing on a disabled button, so a double click follows the same enabling rule
    // as the button itself.
    connect(TVKeywords, &QTreeWidget::itemDoubleClicked, this, [this] { BtnIdxAnzeigen->click(); });
    connect(BtnIdxAnzeigen, &QPushButton::clicked, this, &TFrmHelpView::showIndexTopic);
    PCNavigation->addTab(tsIndex, QStringLiteral("Index"));

    // Search.
    auto* tsSuchen = new QWidget;
    auto* searchLayout = new QVBoxLayout(tsSuchen);
    searchLayout->addWidget(new QLabel(QStringLiteral("Suchbegriff eingeben:"), tsSuchen));
    CBSuchBegriff = new QComboBox(tsSuchen);
    CBSuchBegriff->setObjectName(QStringLiteral("CBSuchBegriff"));
    CBSuchBegriff->setEditable(true);
    // Qt's own completer would complete the typed term from earlier entries and so change what is
    // searched for.
    CBSuchBegriff->setCompleter(nullptr);
    // Pressing Enter must not add the text to the list; BtnSuchStartClick fills it from
    // FSuchHistory after a successful search.
    CBSuchBegriff->setInsertPolicy(QComboBox::NoInsert);
    FSuchHistory.MaxHistoryItems = 10;
    searchLayout->addWidget(CBSuchBegriff);
    CBSuchExakt = new QCheckBox(QStringLiteral("Nur ganze Wörter suchen"), tsSuchen);
    CBSuchExakt->setObjectName(QStringLiteral("CBSuchExakt"));
    CBSuchNurTitel = new QCheckBox(QStringLiteral("Nur in Titel suchen"), tsSuchen);
    CBSuchNurTitel->setObjectName(QStringLiteral("CBSuchNurTitel"));
    CBSuchAuchText = new QCheckBox(QStringLiteral("Auch in Texten suchen (dauert länger)"), tsSuchen);
    CBSuchAuchText->setObjectName(QStringLiteral("CBSuchAuchText"));
    for (QCheckBox* box : {CBSuchExakt, CBSuchNurTitel, CBSuchAuchText})
        searchLayout->addWidget(box);
    BtnSuchStart = makeButton(tsSuchen, "BtnSuchStart", QStringLiteral("Themen suchen"));
    BtnSuchStart->setEnabled(false);
    searchLayout->addWidget(BtnSuchStart);
    LBSuchTopics = new QListWidget(tsSuchen);
    LBSuchTopics->setObjectName(QStringLiteral("LBSuchTopics"));
    LBSuchTopics->setItemDelegate(new TMarkedTextDelegate(
        [this] {
            return TMarkTerm{FSearchKey, FSearchExact};
        },
        LBSuchTopics));
    searchLayout->addWidget(LBSuchTopics, 1);
    BtnSuchAnzeigen = makeButton(tsSuchen, "BtnSuchAnzeigen", QStringLiteral("Anzeigen"));
    BtnSuchAnzeigen->setEnabled(false);
    searchLayout->addWidget(BtnSuchAnzeigen, 0, Qt::AlignRight);
    // A term of spaces alone counts as empty, matching the trimmed check in BtnSuchStartClick.
    connect(CBSuchBegriff, &QComboBox::editTextChanged, this,
            [this](const QString& text) { BtnSuchStart->setEnabled(!text.trimmed().isEmpty()); });
    connect(CBSuchBegriff->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (BtnSuchStart->isEnabled())
            BtnSuchStart->click();
    });
    connect(BtnSuchStart, &QPushButton::clicked, this, &TFrmHelpView::BtnSuchStartClick);
    connect(LBSuchTopics, &QListWidget::itemSelectionChanged, this,
            [this] { BtnSuchAnzeigen->setEnabled(selectedRow(LBSuchTopics) != nullptr); });
    connect(LBSuchTopics, &QListWidget::itemDoubleClicked, this, [this] { BtnSuchAnzeigen->click(); });
    connect(BtnSuchAnzeigen, &QPushButton::clicked, this, &TFrmHelpView::BtnSuchAnzeigenClick);
    PCNavigation->addTab(tsSuchen, QStringLiteral("Suchen"));

    // Favourites.
    auto* tsFavoriten = new QWidget;
    auto* favLayout = new QVBoxLayout(tsFavoriten);
    favLayout->addWidget(new QLabel(QStringLiteral("Themen:"), tsFavoriten));
    LBFavoriten = new QListWidget(tsFavoriten);
    LBFavoriten->setObjectName(QStringLiteral("LBFavoriten"));
    favLayout->addWidget(LBFavoriten, 1);
    auto* favButtons = new QHBoxLayout;
    BtnFavEntfernen = makeButton(tsFavoriten, "BtnFavEntfernen", QStringLiteral("Entfernen"));
    BtnFavAnzeigen = makeButton(tsFavoriten, "BtnFavAnzeigen", QStringLiteral("Anzeigen"));
    favButtons->addWidget(BtnFavEntfernen);
    favButtons->addWidget(BtnFavAnzeigen);
    favLayout->addLayout(favButtons);
    favLayout->addWidget(new QLabel(QStringLiteral("Aktuelles Thema:"), tsFavoriten));
    TxtFavAktTopic = new QLabel(tsFavoriten);
    TxtFavAktTopic->setObjectName(QStringLiteral("TxtFavAktTopic"));
    favLayout->addWidget(TxtFavAktTopic);
    BtnFavHinzufuegen = makeButton(tsFavoriten, "BtnFavHinzufuegen", QStringLiteral("Hinzufügen"));
    favLayout->addWidget(BtnFavHinzufuegen, 0, Qt::AlignRight);
    connect(LBFavoriten, &QListWidget::itemSelectionChanged, this, &TFrmHelpView::updateFavButtons);
    connect(LBFavoriten, &QListWidget::itemDoubleClicked, this, [this] { BtnFavAnzeigen->click(); });
    connect(BtnFavAnzeigen, &QPushButton::clicked, this, [this] {
        if (TTopic* topic = rowTopic(selectedRow(LBFavoriten)))
            FMain.ShowTopic(topic, true);
    });
    connect(BtnFavHinzufuegen, &QPushButton::clicked, this, [this] {
        // NoTopic and topics already listed are refused here as well as through the button's
        // enabled state, so a topic is not added twice.
        if (FAktTopic == NoTopic() || TopicListHas(FMain.Favoriten(), FAktTopic))
            return;
        FMain.Favoriten().append({FAktTopic->Caption(), FAktTopic});
        FMain.StoreFavoriten();
        FMain.FavoritenChanged();
        // The row can be selected only once the lists have been refilled, so this comes after
        // FavoritenChanged.
        LBFavoriten->setCurrentItem(favouriteRow(FAktTopic));
    });
    connect(BtnFavEntfernen, &QPushButton::clicked, this, [this] {
        TTopic* topic = rowTopic(selectedRow(LBFavoriten));
        // Without a selected row the question is not asked, and any answer other than mrYes keeps
        // the favourite.
        if (!topic || FMain.DlgFavLoeschen.ExecuteParams(QStringList{topic->Caption()}) != mrYes)
            return;
        TTopicList& favourites = FMain.Favoriten();
        for (qsizetype i = 0; i < favourites.size(); ++i)
            if (favourites[i].second == topic) {
                favourites.removeAt(i);
                // Removing an entry shifts the later ones down, so the loop stops at the first
                // match instead of going on with a stale index.
                break;
            }
        FMain.StoreFavoriten();
        FMain.FavoritenChanged();
    });
    PCNavigation->addTab(tsFavoriten, QStringLiteral("Favoriten"));
    // The index is filled on the first visit to its tab, not while the window is built. If a
    // filter matches nothing, the empty tree is filled again on the next visit, with the same
    // result.
    connect(PCNavigation, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && TVKeywords->topLevelItemCount() == 0)
            fillIndex();
    });
    // The favourites list is still empty at this point, so both buttons start disabled.
    updateFavButtons();
}

// Keeps the selected row's topic rather than the row, because fillTopicRows deletes every row. The
// topic is then looked up among the new rows; if it was the one removed, favouriteRow gives null
// and nothing stays selected.
void TFrmHelpView::FavoritenChanged()
{
    // Every window lists the favourites as they are; a selected row stays selected.
    TTopic* selected = rowTopic(selectedRow(LBFavoriten));
    fillTopicRows(LBFavoriten, FMain.Favoriten());
    LBFavoriten->setCurrentItem(favouriteRow(selected));
    // This state depends on the topic shown and on the list, not on the selection, so
    // updateFavButtons does not cover it.
    BtnFavHinzufuegen->setEnabled(FAktTopic != NoTopic() && !TopicListHas(FMain.Favoriten(), FAktTopic));
    updateFavButtons();
}

// Compares topic pointers, since two topics may share a caption. A null topic ends the loop before
// its first step and gives null.
QListWidgetItem* TFrmHelpView::favouriteRow(TTopic* topic) const
{
    for (int i = 0; topic && i < LBFavoriten->count(); ++i)
        if (rowTopic(LBFavoriten->item(i)) == topic)
            return LBFavoriten->item(i);
    return nullptr;
}

void TFrmHelpView::updateFavButtons()
{
    const bool selected = selectedRow(LBFavoriten) != nullptr;
    BtnFavEntfernen->setEnabled(selected);
    BtnFavAnzeigen->setEnabled(selected);
}

// Runs on each change of the keyword field. Up to two characters list the whole index, while three
// or more ask the model for matching keywords: "ab" leaves the tree complete and "abc" narrows it.
// FIdxFilter holds the trimmed text in both cases, so the delegate gets even a short term.
void TFrmHelpView::fillIndex()
{
    FIdxFilter = EdtIdxKeyword->text().trimmed();
    QString filter = FIdxFilter;
    const std::vector<TKeywordNode> nodes =
        filter.size() < 3 ? FMain.Model.Keywords.TreeNodes() : FMain.Model.Keywords.TreeNodes(filter);
    // The model works on the local copy; storing it back keeps the marked term equal to the one
    // used for filtering, should the call adjust it.
    if (filter.size() >= 3)
        FIdxFilter = filter;
    TVKeywords->clear();
    for (const TKeywordNode& node : nodes) {
        auto* item = new QTreeWidgetItem(TVKeywords);
        item->setText(0, node.Keyword->Name());
        // The pointer is cast to TKeyword* before it becomes void*, because showIndexTopic casts
        // it back to exactly that type. Storing a derived pointer directly could give a wrong
        // address after the round trip. The sub-keywords below follow the same rule.
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(static_cast<TKeyword*>(node.Keyword)));
        for (TSubKeyword* sub : node.Children) {
            auto* child = new QTreeWidgetItem(item);
            child->setText(0, sub->Name());
            child->setData(0, Qt::UserRole, QVariant::fromValue<void*>(static_cast<TKeyword*>(sub)));
        }
        // Top-level rows have no expander arrow because root decoration is off, so the
        // sub-keywords are opened here.
        item->setExpanded(true);
    }
    // The rebuilt tree has no selection, so the button must not stay enabled from the old one.
    BtnIdxAnzeigen->setEnabled(selectedNode(TVKeywords) != nullptr);
}

// A keyword with exactly one topic opens it directly; with any other count the selection dialog
// decides, placed by ChoicePoint.
void TFrmHelpView::showIndexTopic()
{
    QTreeWidgetItem* item = selectedNode(TVKeywords);
    if (!item)
        return;
    auto* keyword = static_cast<TKeyword*>(item->data(0, Qt::UserRole).value<void*>());
    TTopic* topic = keyword->Count() == 1 ? keyword->GetTopic(0) : DlgSelectTopic().Execute(keyword, ChoicePoint());
    FMain.ShowTopic(topic, true);
}

void TFrmHelpView::ShowContent()
{
    PCNavigation->setCurrentIndex(0);
}

void TFrmHelpView::ShowIndex()
{
    // Filled before the switch, so the currentChanged handler normally finds rows and does not
    // fill the tree a second time.
    if (TVKeywords->topLevelItemCount() == 0)
        fillIndex();
    PCNavigation->setCurrentIndex(1);
}

void TFrmHelpView::ShowSearch()
{
    PCNavigation->setCurrentIndex(2);
}

void TFrmHelpView::ShowFavoriten()
{
    PCNavigation->setCurrentIndex(3);
}

// Collects hits from the ALinks and the topics into one list, then replaces the result rows. A
// search without hits returns early and leaves the old rows, their marked term and the history as
// they were.
void TFrmHelpView::BtnSuchStartClick()
{
    const QString term = CBSuchBegriff->currentText().trimmed().toLower();
    if (term.isEmpty())
        return;
    const bool exact = CBSuchExakt->isChecked();
    TTopicList found;
    const bool withText = CBSuchAuchText->isChecked();
    // One step for a search in titles only, otherwise two because the ALinks are searched too,
    // plus one per topic when texts are read. With 50 topics, texts on and titles-only off, that
    // makes 2 + 50 = 52.
    const int steps = (CBSuchNurTitel->isChecked() ? 1 : 2) + (withText ? FMain.Model.Topics.Count() : 0);
    TFrmStatus status;
    status.ShowStatus(QStringLiteral("Suche läuft ..."), steps);
    try {
        if (!CBSuchNurTitel->isChecked()) {
            FMain.Model.ALinks.SearchTopics(term, exact, found);
            status.OneStep();
        }
        FMain.Model.Topics.Search(term, exact, withText, found, [&status] { status.OneStep(); });
    } catch (...) {
        // The status window is hidden before the exception travels on, and the bare throw keeps
        // its original type.
        status.Hide(false);
        throw;
    }
    status.Hide(false);
    if (found.isEmpty()) {
        FMain.MsgNotFound.Execute();
        return;
    }
    // Set only once there are hits, so the rows on show and the term marked in them always belong
    // to the same search.
    FSearchKey = term;
    FSearchExact = exact;
    fillTopicRows(LBSuchTopics, found);
    BtnSuchAnzeigen->setEnabled(false);
    // The box remembers the terms as its history list keeps them: newest first, each once, fewer than its
    // MaxHistoryItems (10).
    FSuchHistory.AddHistory(CBSuchBegriff->currentText().trimmed());
    // The typed term has gone into the history by now, which matters because clear() also empties
    // the edit field. Selecting entry 0, the newest, puts the term back.
    CBSuchBegriff->clear();
    CBSuchBegriff->addItems(FSuchHistory.Items);
    CBSuchBegriff->setCurrentIndex(0);
}

void TFrmHelpView::BtnSuchAnzeigenClick()
{
    TTopic* topic = rowTopic(selectedRow(LBSuchTopics));
    if (!topic)
        return;
    if (!FMain.ShowTopic(topic, true))
        return;
    // The topic's window class may belong to another window than this one, so the term is copied
    // to the window that shows the topic. That window's own FMarkSearch decides whether the hits
    // are marked.
    TFrmHelpView* view = FMain.FrmHelpView(FMain.WindowClassOf(topic));
    view->FShowSearch = view->FMarkSearch;
    view->FSearchKey = FSearchKey;
    view->FSearchExact = FSearchExact;
    view->FMarkAfterLoad = view->FMarkSearch;
}

// Returns false only for a link without keywords, even when its default topic was shown instead. A
// null link gets the same message but returns true.
bool TFrmHelpView::SelectTopic(TAorKLink* link)
{
    if (!link) {
        FMain.MsgLinkNoKeywords.Execute();
        return true;
    }
    if (link->Keywords().Count() == 0) {
        FMain.MsgLinkNoKeywords.Execute();
        if (link->DefaultTopic() && link->DefaultTopic() != NoTopic())
            FMain.ShowTopic(link->DefaultTopic(), true);
        return false;
    }
    if (link->AsMenu) {
        TTopicList topics;
        link->Keywords().FillTopics(topics, true);
        linkTopicsMenu(topics, link->ShowOne);
    } else {
        FMain.ShowTopic(DlgSelectTopic().Execute(link, ChoicePoint()), true);
    }
    return true;
}

// Works like the overload for keyword links, except that a link without topics has no default
// topic to fall back on.
bool TFrmHelpView::SelectTopic(TRelTopicsLink* link)
{
    if (!link) {
        FMain.MsgLinkNoKeywords.Execute();
        return true;
    }
    if (link->Topics().Count() == 0) {
        FMain.MsgLinkNoKeywords.Execute();
        return false;
    }
    if (link->AsMenu) {
        TTopicList topics;
        link->Topics().FillTopics(topics);
        linkTopicsMenu(topics, link->ShowOne);
    } else {
        FMain.ShowTopic(DlgSelectTopic().Execute(link, ChoicePoint()), true);
    }
    return true;
}

// Reports an empty list, opens a single topic at once unless showOne asks for a menu even then,
// and otherwise offers the topics in a popup menu.
void TFrmHelpView::linkTopicsMenu(const TTopicList& topics, bool showOne)
{
    if (topics.isEmpty()) {
        FMain.MsgLinkNoKeywords.Execute();
        return;
    }
    if (topics.size() == 1 && !showOne) {
        FMain.ShowTopic(topics.first().second, true);
        return;
    }
    TTopicList sorted = topics;
    // Captions are compared by the rules of the reader's language, and the stable sort keeps
    // topics with equal captions in their given order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    PMSelectTopic->clear();
    for (const auto& [caption, topic] : sorted) {
        QAction* item = PMSelectTopic->addAction(caption);
        // popup() returns at once, so a choice comes after sorted is gone. The action therefore
        // keeps its own copy of the topic pointer.
        TTopic* chosen = topic;
        connect(item, &QAction::triggered, this, [this, chosen] { FMain.ShowTopic(chosen, true); });
    }
    PMSelectTopic->popup(ChoicePoint());
}

QIcon TFrmHelpView::contentIcon(const TContentItem& entry, bool open) const
{
    const TContent& content = FMain.Model.Content;
    int index = content.GetIconIndex(entry, open);
    if (index >= ContentIconCount) {
        // The program has no author images: the built-in image of the same kind stands in.
        TContentItem builtIn = entry;
        // Only the copy is changed, so the entry in the model keeps its own image number. Asking
        // again with the same open flag keeps the open or closed look.
        builtIn.IconIndex = -1;
        index = content.GetIconIndex(builtIn, open);
    }
    return ContentIcon(index);
}

void TFrmHelpView::ShowAbout()
{
    TFrmAbout::Execute(this, FMain.Homepage());
}

} // namespace helpviewer
