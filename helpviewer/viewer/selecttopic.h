// The choice among the topics of a keyword or link, and the about box.
#pragma once

#include "helpviewer/model/topiclist.h"

#include "widgets/modaldialog.h"

#include <QPoint>

class QListWidget;
class TImgButton;

namespace helpviewer {

class TAorKLink;
class TKeyword;
class TRelTopicsLink;
class TTopic;

class TDlgSelectTopic : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgSelectTopic(QWidget* parent = nullptr);

    // The chosen topic, NoTopic on cancel. A link with one topic and ShowOne off gives it without asking.
    TTopic* Execute(TKeyword* keyword, QPoint mouse);
    TTopic* Execute(TAorKLink* link, QPoint mouse);
    TTopic* Execute(TRelTopicsLink* link, QPoint mouse);
    // Places the dialog at the mouse, inside the work area of the screen there.
    void PlaceAt(QPoint mouse);

    QListWidget* LBTopics;
    TImgButton *BtnAnzeigen, *BtnAbbrechen;

private:
    TTopic* run(const TTopicList& topics);
};

// The program-wide dialog, made on first use.
TDlgSelectTopic& DlgSelectTopic();

// The makers' home page the about box links to unless the program's settings name another.
inline const char* const DefaultHomepage = "https://www.orvel.example/";

class TFrmAbout : public TModalDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(const QString& homepage, QWidget* parent = nullptr);
    static void Execute(QWidget* parent, const QString& homepage);
};

// The program's 128 × 128 picture, drawn.
QImage ViewerLogo();

} // namespace helpviewer
