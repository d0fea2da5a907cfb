// The choice among the topics of a keyword or link, and the about box.
#include "helpviewer/viewer/selecttopic.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/model/keywords.h"
#include "helpviewer/model/links.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/viewer/shellopen.h"
#include "helpviewer/viewer/viewericons.h"

#include "widgets/fixedwindowsize.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace helpviewer {

// Lets the reader pick one topic when a keyword or link leads to several, and shows the box with
// the program's logo and home page link. The Execute overloads for a keyword or link place the
// dialog at the mouse, collect the topics with their captions and pass them to run, which fills
// the list, opens the dialog modally and returns the topic stored in the selected row.
// DlgSelectTopic hands out one shared dialog, so run must reset what the last choice left. The
// about box, in contrast, is built anew for each showing and hands its link to OpenAddress.
TDlgSelectTopic::TDlgSelectTopic(QWidget* parent) : TModalDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelectTopic"));
    setWindowTitle(QStringLiteral("Themen gefunden:"));
    // A dialog border: the user cannot resize the dialog.
    SetFixedWindowSize(this, QSize(510, 241));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Klicken Sie auf ein Thema und dann auf \"Anzeigen\":"), this));
    LBTopics = new QListWidget(this);
    LBTopics->setObjectName(QStringLiteral("LBTopics"));
    // Rows are ordered by caption, so a row's number says nothing about the topic's place in the
    // list that run was given.
    LBTopics->setSortingEnabled(true);
    layout->addWidget(LBTopics, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnAnzeigen = new TImgButton(this);
    BtnAnzeigen->setObjectName(QStringLiteral("BtnAnzeigen"));
    BtnAnzeigen->SetCaption(QStringLiteral("Anzeigen"));
    BtnAnzeigen->SetImages(true, nullptr, nullptr, 0, 0);
    BtnAnzeigen->setFixedSize(125, 30);
    BtnAbbrechen = new TImgButton(this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    BtnAbbrechen->SetCaption(QStringLiteral("Abbrechen"));
    BtnAbbrechen->SetImages(true, nullptr, nullptr, 1, 1);
    BtnAbbrechen->setFixedSize(125, 30);
    buttons->addWidget(BtnAnzeigen);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    // The buttons end the dialog by their results, so Escape cancels as "Abbrechen" does; Enter shows a chosen row.
    BtnAnzeigen->SetModalResult(mrOk);
    BtnAnzeigen->SetDefault(true);
    BtnAbbrechen->SetModalResult(mrCancel);
    // Only a selected row is a choice: Ctrl+click leaves the current row unselected.
    connect(LBTopics, &QListWidget::itemSelectionChanged, this,
            [this] { BtnAnzeigen->setEnabled(!LBTopics->selectedItems().isEmpty()); });
    // The double click goes through the button, so it ends the dialog with the same mrOk result
    // that run checks for.
    connect(LBTopics, &QListWidget::itemDoubleClicked, this, [this] { BtnAnzeigen->click(); });
}

TDlgSelectTopic& DlgSelectTopic()
{
    // The QPointer turns null if the dialog is ever deleted, and the next call then makes a new
    // one instead of returning a dangling reference.
    static QPointer<TDlgSelectTopic> dialog;
    if (!dialog)
        dialog = new TDlgSelectTopic; // lives to the end of the program
    return *dialog;
}

// Each axis is decided on its own: the dialog opens to the right of and below the mouse, or flips
// to the other side when it would come within 8 pixels of the edge. With a width of 510 and a
// right edge of 1920, a mouse at x 1401 gives left 1401 (1911 is below 1912), while 1402 gives
// 892.
void TDlgSelectTopic::PlaceAt(QPoint mouse)
{
    // No screen is found for a point outside all of them; the primary screen then stands in, and a
    // fixed rectangle if there is none at all.
    QScreen* screen = QGuiApplication::screenAt(mouse);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = this->size();
    // QRect's right and bottom are inclusive; the work area's edges are one further.
    const int right = area.right() + 1, bottom = area.bottom() + 1;
    const int left = mouse.x() + size.width() < right - 8 ? mouse.x() : mouse.x() - size.width();
    // The gap to the mouse is 10 pixels below it and 20 above it: flipped at y 900 with a height
    // of 241, the top is 639.
    const int top = mouse.y() + size.height() < bottom - 8 ? mouse.y() + 10 : mouse.y() - size.height() - 20;
    move(left, top);
}

// Shows the topics and waits for the choice. An empty list still opens the dialog, but with no row
// to select the result can only be NoTopic.
TTopic* TDlgSelectTopic::run(const TTopicList& topics)
{
    // Deletes the rows of the previous choice together with the topic pointers they hold.
    LBTopics->clear();
    for (const auto& [caption, topic] : topics) {
        // Giving the list as parent inserts the row at once, at its sorted place, and makes the
        // list its owner.
        auto* row = new QListWidgetItem(caption, LBTopics);
        // The row carries the topic itself, so sorting cannot mix up the answer and two topics
        // with the same caption stay distinct. The pointer is only borrowed; clearing the list
        // does not delete the topic.
        row->setData(Qt::UserRole, QVariant::fromValue<void*>(topic));
    }
    BtnAnzeigen->setEnabled(false);
    // The one dialog of the program keeps what its last use left: the focus on a button (a disabled "Anzeigen"
    // hands it on to "Abbrechen", which then answers Enter). Each choice starts in the list, Enter on "Anzeigen".
    LBTopics->setFocus(Qt::OtherFocusReason);
    BtnAnzeigen->SetDefault(true);
    const int result = RunModal(this);
    // The rows stay in the list after the dialog closes, until the next run clears them, so the
    // selection can be read here.
    const QList<QListWidgetItem*> chosen = LBTopics->selectedItems();
    if (result != mrOk || chosen.isEmpty())
        return NoTopic();
    return static_cast<TTopic*>(chosen.first()->data(Qt::UserRole).value<void*>());
}

// Asks even when the keyword has a single topic; only the link overloads have the shortcut.
TTopic* TDlgSelectTopic::Execute(TKeyword* keyword, QPoint mouse)
{
    PlaceAt(mouse);
    TTopicList topics;
    keyword->FillTopics(topics, true);
    return run(topics);
}

TTopic* TDlgSelectTopic::Execute(TAorKLink* link, QPoint mouse)
{
    PlaceAt(mouse);
    TTopicList topics;
    link->Keywords().FillTopics(topics, true);
    // One topic with ShowOne off is returned without a dialog; no topic, several topics, or
    // ShowOne on all go through run.
    if (topics.size() == 1 && !link->ShowOne)
        return topics.first().second;
    return run(topics);
}

TTopic* TDlgSelectTopic::Execute(TRelTopicsLink* link, QPoint mouse)
{
    PlaceAt(mouse);
    TTopicList topics;
    link->Topics().FillTopics(topics);
    // The same rule as for the keyword link, applied to topics the link lists directly.
    if (topics.size() == 1 && !link->ShowOne)
        return topics.first().second;
    return run(topics);
}

QImage ViewerLogo()
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // An open book with a question mark: help.
    painter.setPen(QPen(QColor(0x20, 0x40, 0x80), 3));
    painter.setBrush(QColor(0xF4, 0xF0, 0xE0));
    QPainterPath left, right;
    left.moveTo(64, 40);
    left.cubicTo(48, 30, 24, 30, 10, 38);
    left.lineTo(10, 108);
    left.cubicTo(24, 100, 48, 100, 64, 110);
    left.closeSubpath();
    // The right page mirrors the left one about x 64: each x becomes 128 minus x, so 48 turns into
    // 80 and 10 into 118.
    right.moveTo(64, 40);
    right.cubicTo(80, 30, 104, 30, 118, 38);
    right.lineTo(118, 108);
    right.cubicTo(104, 100, 80, 100, 64, 110);
    right.closeSubpath();
    painter.drawPath(left);
    painter.drawPath(right);
    DrawQuestionMark(painter, QRectF(70, 40, 46, 60), 44, QColor(0xC0, 0x20, 0x20));
    painter.end();
    return image;
}

TFrmAbout::TFrmAbout(const QString& homepage, QWidget* parent) : TModalDialog(parent)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Informationen zu Orvel's Hilfe-Viewer"));
    SetFixedWindowSize(this, QSize(469, 200));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImgLogo"));
    logo->setPixmap(QPixmap::fromImage(ViewerLogo()));
    top->addWidget(logo);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(ProgramName(), this);
    name->setObjectName(QStringLiteral("LbProgname"));
    QFont bigger = name->font();
    bigger.setPixelSize(16);
    name->setFont(bigger);
    texts->addWidget(name);
    auto* copyright = new QLabel(QStringLiteral("© Orvel. Alle Rechte vorbehalten."), this);
    copyright->setObjectName(QStringLiteral("LbCopyright"));
    texts->addWidget(copyright);
    texts->addWidget(
        new QLabel(QStringLiteral("Programm zur Anzeige von mit Orvel's Tutorix\nerzeugten Hilfedateien.\n\n"
                                  "Weitere Infos zu den Programmen von\nOrvel unter:"),
                   this));
    auto* link = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(homepage.toHtmlEscaped(), homepage.toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("LLbHomepage"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel does not open links itself by default but emits this signal; OpenAddress then asks
    // first unless the address is http, https or mailto.
    connect(link, &QLabel::linkActivated, this, [](const QString& address) { OpenAddress(address); });
    texts->addWidget(link);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* close = new TImgButton(this);
    close->setObjectName(QStringLiteral("ImgButton1"));
    close->SetCaption(QStringLiteral("Schließen"));
    close->SetImages(true, nullptr, nullptr, 10, 10);
    // The box's one button: Enter and Escape close it too.
    close->SetModalResult(mrOk);
    close->SetDefault(true);
    close->SetCancel(true);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void TFrmAbout::Execute(QWidget* parent, const QString& homepage)
{
    // The box lives on the stack, which works because RunModal returns only after the box has
    // ended.
    TFrmAbout box(homepage, parent);
    RunModal(&box);
}

} // namespace helpviewer
