// The card designer driven by a seeded random user: the program starts as a user starts it, in a home folder of
// its own, on one of a few layouts (or a new card; now and then as its first start), and the user works its main
// window, menus, tool buttons, layout, page tabs, properties panel, overview, layer lists and dialogs at random,
// drops pictures and layouts of the run's folder on the layout and ends the program now and then (a new main
// window goes on). Every few hundred steps the layout is saved, opened again and saved once more: both files must
// be equal and no field lost. A question left by Escape or its close box, or a close request the program refused,
// must leave the layout as it was.
// Usage: random_user_app --seed=N --steps=N [--until=STEP] [--check-every=N] [--verbose]
#include "app/dmzentral.h"
#include "app/envelopeservices.h"
#include "app/frmfeldinspektor.h"
#include "app/frmmain.h"
#include "app/fwkapplication.h"
#include "app/imagesourcechoosers.h"
#include "app/openfile/dlgopenfile.h"
#include "app/programstart.h"
#include "app/ttxviewer.h"
#include "app/fralayer.h"
#include "app/fwkfieldprops.h"
#include "properties/fieldprops.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/panel/fraeigenschaft.h"
#include "document/fieldbase/feldbasis.h"
#include "printui/preview.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/fontstuff.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "platform/language.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/layoutwindow.h"
#include "widgets/pagecontrols.h"
#include "tests/common/random_user.h"
#include "widgets/frmstatus.h"
#include "widgets/imgbutton.h"

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The layouts a run starts from (tests/fuzz/corpus/fuzz_layoutfile); the last choice is a new card.
const char* const Fixtures[] = {"every-field-kind", "program-card", "program-folded-card-with-picture",
                                "program-mailmerge"};

// Questions one of whose buttons other than the first acts.
const QStringList ActingQuestions = {QStringLiteral("Warnung!"), QStringLiteral("Variable ersetzen?"),
                                     QStringLiteral("Änderungen nicht gespeichert!")};

// The layout at Name as an older version of the program saved it: its program version one lower (the file's
// format is the same). False where the file does not start as a layout of the current version does.
bool stampOlderVersion(const QString& Name)
{
    QFile file(Name);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The magic as a string record, then the program version as a small integer record.
    static const QByteArray head = QByteArrayLiteral("\x06\x0b@@FWK-FWL@@\x02");
    const QByteArray start = file.read(head.size() + 1);
    if (start.size() != head.size() + 1 || !start.startsWith(head) || start.back() != char(19))
        return false;
    return file.seek(head.size()) && file.write(QByteArray(1, char(18))) == 1;
}

// A home folder of the run's own, made before the application object reads the environment.
std::string makeHome(uint64_t Seed)
{
    std::string folder = "/tmp/fwk-random-app-" + std::to_string(Seed) + "-XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    const std::string home = folder + "/home";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
    QDir().mkpath(QString::fromStdString(folder + "/run"));
    QFile::setPermissions(QString::fromStdString(folder + "/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The suite's fonts, so that every run draws alike.
    setenv("FONTCONFIG_PATH", FWK_TEST_FONTS_DIR, 1);
    setenv("FONTCONFIG_FILE", FWK_TEST_FONTS_DIR "/suite.conf", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Print jobs reach the tests' private queue when it runs, else no scheduler at all.
    if (!std::getenv("CUPS_SERVER"))
        setenv("CUPS_SERVER", (folder + "/no-cups.sock").c_str(), 1);
    return folder;
}

// The options of a user who has started the program before: a data folder and the notice of new functions seen.
void seedOptions(const QString& Home)
{
    FreeProgOptionen();
    OptionsFileName = Home + QStringLiteral("/.config/T+Q Orvel/FWK.opt");
    QDir().mkpath(QFileInfo(OptionsFileName).absolutePath());
    TProgOptionen& options = GetProgOptionen();
    options.ReadOptions(OptionsFileName);
    RootPath = Home + QStringLiteral("/Dokumente/Festwerk/");
    for (const char* sub : {"Daten", "Layouts", "Bilder"})
        QDir().mkpath(RootPath + QLatin1String(sub));
    options.WriteRootPath();
    options.WriteNewFunc(3);
    options.WriteOptions();
    options.UpdateFile();
    FreeProgOptionen();
}

// What the user brings along: a small address file and a picture (into Folder's Daten and Bilder).
void writeUserFiles(const QString& Folder)
{
    QDir().mkpath(Folder + QStringLiteral("Daten"));
    QDir().mkpath(Folder + QStringLiteral("Bilder"));
    QFile data(Folder + QStringLiteral("Daten/Adressen.csv"));
    if (data.open(QIODevice::WriteOnly))
        data.write("Vorname;Name;Ort;Betrag\nAnna;Alt;Bonn;12,50\nBernd;Brot;Celle;0\nC\xC3\xA4"
                   "cilie;;D\xC3\xBCren;-3\n"
                   "Dora;Dach;Essen;1000000\n;;;\n");
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(0xFF3060C0);
    QPainter painter(&picture);
    painter.fillRect(8, 8, 30, 20, QColor(0xFFE0A020));
    painter.end();
    picture.save(Folder + QStringLiteral("Bilder/Blau.png"));
    picture.save(Folder + QStringLiteral("Bilder/Blau.jpg"));
}

// The program's main window with what the program starts beside it; a new one after the program ended.
class TMainWindow {
public:
    explicit TMainWindow(const QStringList& Arguments)
    {
        FForm = std::make_unique<TFrmMain>();
        InstallEnvelopeServices(FForm.get());
        InstallImageSourceChoosers();
        FrmStatus();
        QObject::connect(FForm.get(), &TFrmMain::closed, FForm.get(), [this] { FClosed = true; });
        FForm->StartUp(Arguments);
    }
    TFrmMain& Form() const { return *FForm; }
    bool Closed() const { return FClosed; }

private:
    std::unique_ptr<TFrmMain> FForm;
    bool FClosed = false;
};

class TAppUser {
public:
    TAppUser(fwktest::TRandomUser& User, const QStringList& Arguments, const QString& Folder)
        : FUser(User), FFolder(Folder)
    {
        FUser.ActOnMain = [this] { act(); };
        FUser.Ready = [this] {
            const bool shown = !FMain->Closed() && form().isVisible();
            FStarting = FStarting && !shown;
            return shown;
        };
        FUser.Ended = [this] { return ended(); };
        FUser.ActOnDialog = [this](QDialog* Dialog) { return actOnDialog(Dialog); };
        FUser.DialogShown = [this](QDialog* Dialog) { dialogShown(Dialog); };
        FUser.Answered = [this](const QString& Dialog, const QString& How) { answered(Dialog, How); };
        FUser.ButtonResult = [](const QPushButton* Button) {
            const auto* button = qobject_cast<const TImgButton*>(Button);
            return button ? button->ModalResult() : -1;
        };
        FUser.Check = [this] { check(); };
        FUser.Files = [this] { return files(); };
        watchCoverage();
        FMain = std::make_unique<TMainWindow>(Arguments);
        // The program's shared pictures and messages come after its first window, as in the program.
        FZentral = std::make_unique<TDMZentral>();
        watchWindow();
    }
    ~TAppUser()
    {
        FContext.reset();
        FZentral.reset();
        FMain.reset();
    }

private:
    TFrmMain& form() const { return FMain->Form(); }

    // What the user must reach: every enabled menu entry and tool button, each field dialog and the
    // editors with work inside, undo and redo, card-kind changes, a merge on the data file with its dialogs.
    void watchCoverage()
    {
        FUser.Expect({QStringLiteral("menu entries"), QStringLiteral("tool buttons"), QStringLiteral("undo"),
                      QStringLiteral("redo"), QStringLiteral("card kind changed"),
                      QStringLiteral("merge data file connected"), QStringLiteral("merge filter set"),
                      QStringLiteral("effect-text editor"), QStringLiteral("context menus opened"),
                      QStringLiteral("drops"), QStringLiteral("ends"), QStringLiteral("card gestures")});
        FUser.ExpectDialogs(
            {QStringLiteral("TDlgFeldBild"), QStringLiteral("TDlgFeldFlaeche"), QStringLiteral("TDlgFeldForm"),
             QStringLiteral("TDlgFeldGrafik"), QStringLiteral("TDlgFeldGrafikText"), QStringLiteral("TDlgFeldLinie"),
             QStringLiteral("TDlgFeldMengenText"), QStringLiteral("TDlgFeldPassepartout"),
             QStringLiteral("TDlgFeldRahmen"), QStringLiteral("TDlgFeldShape"), QStringLiteral("TDlgFeldText"),
             QStringLiteral("TDlgFeldVarText"), QStringLiteral("TDlgFuellung"), QStringLiteral("TDlgSchriften"),
             QStringLiteral("TDlgRahmenMuster"), QStringLiteral("TDlgBildQuelle"), QStringLiteral("TDlgDQBearbeiten"),
             QStringLiteral("TDlgDQOptionen"), QStringLiteral("TDlgDQListe")});
        FUser.Touched = [this](QWidget* Target, const QString& Gesture) {
            if (fwktest::TRandomUser::Within(Target, "TFraSchriftEffekte"))
                FUser.Reached(QStringLiteral("effect-text editor"), Gesture);
            if (auto* tool = qobject_cast<QToolButton*>(Target); tool && Gesture == QLatin1String("click")
                                                                 && tool->window() == &form()
                                                                 && qobject_cast<QToolBar*>(tool->parentWidget()))
                FUser.Reached(QStringLiteral("tool buttons"), toolName(tool));
        };
        FUser.Observe = [this] {
            checkPendingClose();
            if (!FMain || FMain->Closed() || !form().Karte())
                return;
            checkPanelField();
            // The first look only takes what the run starts with.
            const bool first = FCardKind < 0;
            const int kind = int(form().Karte()->KartenArt());
            if (!first && kind != FCardKind)
                FUser.Reached(QStringLiteral("card kind changed"));
            FCardKind = kind;
            const TFWKSeriendruckInfo& merge = FWKSeriendruckInfo();
            if (!first && merge.IsOpen() && !FMergeOpen)
                FUser.Reached(QStringLiteral("merge data file connected"));
            FMergeOpen = merge.IsOpen();
            const bool filtered = merge.IsOpen() && merge.FilteredCount() != merge.RecordCount();
            if (!first && filtered && !FMergeFiltered)
                FUser.Reached(QStringLiteral("merge filter set"));
            FMergeFiltered = filtered;
        };
    }

    // The properties panel shows a field of the layout or none, and its frames hold one or none: a field that left
    // the layout (deleted, cut, its insert undone, its layer deleted, the layout cleared) is let go, else the panel's
    // next edit or repaint reaches a freed field, which a build without the address sanitizer does not notice by
    // itself. The frames keep their field after the panel cleared (no selection), until another is shown.
    void checkPanelField()
    {
        const TFelderBasis* fields = form().FelderList();
        if (!fields)
            return;
        const auto inLayout = [fields](const TFeldBasis* Feld) {
            for (int i = 0; i < fields->Count(); ++i)
                if (fields->GetFeld(i) == Feld)
                    return true;
            return false;
        };
        TFieldProps& panel = FWKFieldProps();
        const std::pair<const char*, const TFeldBasis*> held[] = {
            {"shows", panel.AktFeld()},
            {"holds in its position frame", panel.FraLageGroesse() ? panel.FraLageGroesse()->Feld() : nullptr},
            {"holds in its snap-point frame", panel.FraEinrastpunkt() ? panel.FraEinrastpunkt()->Feld() : nullptr}};
        for (const auto& [how, feld] : held)
            if (feld && !inLayout(feld))
                FUser.Fail(QStringLiteral("the properties panel %1 a field that is no longer in the layout")
                               .arg(QLatin1String(how)));
    }

    // The window's own watches: undo and redo taken, context menus opened.
    void watchWindow()
    {
        FContext = std::make_unique<QObject>();
        for (const char* name : {"AcEditUndo", "AcEditRedo"})
            if (QAction* action = form().Action(QLatin1String(name)))
                QObject::connect(action, &QAction::triggered, FContext.get(), [this, name] {
                    FUser.Reached(std::strcmp(name, "AcEditUndo") == 0 ? QStringLiteral("undo")
                                                                       : QStringLiteral("redo"));
                });
    }

    // The main window closed, the program ended: a new start goes on (as the user starts the program again).
    bool ended()
    {
        // A new window on its way to show; one that went without the program's end is a failure.
        if (FMain && !FMain->Closed())
            return FStarting;
        FUser.Reached(QStringLiteral("ends"), FEndBy);
        FUser.Say(QStringLiteral("the program ended; start it again"));
        FContext.reset();
        FMain.reset();
        FCardKind = -1;
        FMain = std::make_unique<TMainWindow>(QStringList{QStringLiteral("FWK5_Main")});
        FStarting = true;
        watchWindow();
        return true;
    }

    void act()
    {
        const int r = FUser.Below(1000);
        if (r < 100)
            menuBar();
        else if (r < 170)
            toolButton();
        else if (r < 330)
            cardGesture();
        else if (r < 480)
            FUser.MouseGesture(form().LWPreview, QStringLiteral("the layout"));
        else if (r < 510)
            FUser.MouseGesture(form().TCPreview, QStringLiteral("the page tabs"));
        else if (r < 600)
            FUser.ActOnWidgets(visible(form().PnEigenschaften) ? form().PnEigenschaften : &form());
        else if (r < 650)
            FUser.ActOnWidgets(visible(form().FeldInspektor()) ? static_cast<QWidget*>(form().FeldInspektor())
                                                               : &form());
        else if (r < 740)
            FUser.KeyGesture(&form());
        else if (r < 770)
            FUser.KeyRunGesture(&form());
        else if (r < 800)
            FUser.TypeGesture(&form());
        else if (r < 840)
            undoRedo();
        else if (r < 870)
            otherWindow();
        else if (r < 895)
            contextMenu();
        else if (r < 915)
            dropFiles();
        else if (r < 935)
            layerDrag();
        else if (r < 945)
            endProgram();
        else if (r < 960)
            saveByKey();
        else
            FUser.ActOnWidgets(&form());
    }

    static QString toolName(const QToolButton* Tool)
    {
        if (Tool->defaultAction() && !Tool->defaultAction()->objectName().isEmpty())
            return Tool->defaultAction()->objectName();
        return Tool->toolTip().isEmpty() ? Tool->text() : Tool->toolTip();
    }

    static bool visible(const QWidget* Widget) { return Widget && Widget->isVisible() && Widget->width() > 4; }

    void menuBar()
    {
        QMenuBar* bar = form().menuBar();
        QList<QAction*> menus;
        for (QAction* action : bar->actions())
            if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
                menus.append(action);
        if (menus.isEmpty())
            return FUser.ActOnWidgets(&form());
        QAction* menu = FUser.Pick(menus);
        FUser.Say(QStringLiteral("open the menu \"%1\"").arg(menu->text().remove(QLatin1Char('&'))));
        FUser.Click(bar, bar->actionGeometry(menu).center());
    }

    void toolButton()
    {
        QList<QWidget*> buttons;
        for (QToolBar* bar : form().findChildren<QToolBar*>())
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                if (button->isVisible() && button->isEnabled() && button->window() == &form())
                    buttons.append(button);
        if (buttons.isEmpty())
            return FUser.ActOnWidgets(&form());
        for (QWidget* offered : buttons)
            FUser.Offered(QStringLiteral("tool buttons"), toolName(static_cast<QToolButton*>(offered)));
        QWidget* button = FUser.Pick(buttons);
        FUser.Say(QStringLiteral("click the tool button %1").arg(fwktest::TRandomUser::Describe(button)));
        FUser.Click(button, button->rect().center());
    }

    // What users do with a card, weighed as they do it: a field selected, moved, resized or turned by its
    // handles, its dialog opened by a double click (its text typed there), the fills and fonts of the panel, the
    // pages and the card's kind.
    void cardGesture()
    {
        TPreview* view = form().LWPreview ? form().LWPreview->Preview() : nullptr;
        QList<TFeldBasis*> fields;
        if (form().FelderList())
            for (int i = 0; i < form().FelderList()->Count(); ++i)
                fields.append(form().FelderList()->Items(i));
        const int r = FUser.Below(100);
        if (!view || !visible(view) || fields.isEmpty() || r >= 80) {
            FUser.Reached(QStringLiteral("card gestures"), QStringLiteral("pages and kinds"));
            if (r < 90 && form().TCPreview && visible(form().TCPreview))
                return FUser.MouseGesture(form().TCPreview, QStringLiteral("the page tabs"));
            return menuBar();
        }
        const TRect rect = FUser.Pick(fields)->GetWinRect();
        const QPoint topLeft = pixel(view, rect.Left, rect.Top);
        const QPoint bottomRight = pixel(view, rect.Right, rect.Bottom);
        const QPoint centre = (topLeft + bottomRight) / 2;
        const QPoint corner = FUser.Chance(50) ? bottomRight : topLeft;
        const QPoint away = corner + QPoint(FUser.Between(-120, 120), FUser.Between(-120, 120));
        const QString where = QStringLiteral("the field at (%1, %2)-(%3, %4) of the layout")
                                  .arg(topLeft.x())
                                  .arg(topLeft.y())
                                  .arg(bottomRight.x())
                                  .arg(bottomRight.y());
        if (r < 15) {
            FUser.Reached(QStringLiteral("card gestures"), QStringLiteral("move"));
            FUser.Say(QStringLiteral("drag %1 by its middle to (%2, %3)").arg(where).arg(away.x()).arg(away.y()));
            FUser.Drag(view, centre, away);
        } else if (r < 35) {
            FUser.Reached(QStringLiteral("card gestures"), QStringLiteral("resize"));
            FUser.Say(QStringLiteral("click %1, drag its corner (%2, %3) to (%4, %5)")
                          .arg(where)
                          .arg(corner.x())
                          .arg(corner.y())
                          .arg(away.x())
                          .arg(away.y()));
            FUser.Click(view, centre);
            FUser.Drag(view, corner, away, Qt::LeftButton, FUser.Chance(20) ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (r < 45) {
            turnByAngle(view, centre, where);
        } else if (r < 55) {
            // A second click on the selected field shows its turning handles at the corners.
            FUser.Reached(QStringLiteral("card gestures"), QStringLiteral("turn"));
            FUser.Say(QStringLiteral("click %1 twice, turn it by its corner (%2, %3) to (%4, %5)")
                          .arg(where)
                          .arg(corner.x())
                          .arg(corner.y())
                          .arg(away.x())
                          .arg(away.y()));
            FUser.Click(view, centre);
            FUser.Click(view, centre);
            FUser.Drag(view, corner, away, Qt::LeftButton, FUser.Chance(30) ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (r < 70) {
            FUser.Reached(QStringLiteral("card gestures"), QStringLiteral("dialog"));
            FUser.Say(QStringLiteral("double click %1").arg(where));
            FUser.DoubleClick(view, centre);
        } else {
            FUser.Reached(QStringLiteral("card gestures"), QStringLiteral("fills and fonts"));
            FUser.Say(QStringLiteral("click %1").arg(where));
            FUser.Click(view, centre);
            if (visible(form().PnEigenschaften))
                FUser.ActOnWidgets(form().PnEigenschaften);
        }
    }

    // The field selected, its angle typed into the panel's turn input (turned back to 0° as often as away). The
    // input is in the group "Lage + Größe", which starts closed: the user unfolds the panel, opens the group by its
    // caption bar and scrolls to it where needed, as a user looking for the turn does.
    void turnByAngle(TPreview* View, QPoint Centre, const QString& Where)
    {
        FUser.Say(QStringLiteral("click %1").arg(Where));
        FUser.Click(View, Centre);
        QWidget* input = turnInput();
        if (!input && visible(form().PnEigenschaften)) {
            TFraEigenschaft* group = nullptr;
            for (TFraEigenschaft* candidate : form().PnEigenschaften->findChildren<TFraEigenschaft*>())
                if (candidate->isVisible() && candidate->FieldProp()
                    && candidate->FieldProp()->FrameClass() == QLatin1String("TFraLageGroesse"))
                    group = candidate;
            if (group && !group->IsOpen() && group->PnCaption->isEnabled() && scrollIntoView(group->PnCaption)) {
                FUser.Say(QStringLiteral("click the caption bar of \"%1\" in the panel").arg(group->Caption()));
                FUser.Click(group->PnCaption, group->PnCaption->rect().center());
                // The open group takes its place in the panel's layout before the user looks for the input.
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                input = turnInput();
            }
        }
        if (!input) {
            // The panel is folded away: the user unfolds it first.
            if (auto* unfold = form().findChild<QWidget*>(QStringLiteral("BtnOpenEigenschaften"));
                unfold && unfold->isVisible() && unfold->isEnabled()) {
                FUser.Say(QStringLiteral("click %1").arg(fwktest::TRandomUser::Describe(unfold)));
                FUser.Click(unfold, unfold->rect().center());
            }
            return;
        }
        if (!scrollIntoView(input))
            return;
        static const QStringList angles = {QStringLiteral("0"),   QStringLiteral("15"), QStringLiteral("0"),
                                           QStringLiteral("-30"), QStringLiteral("90"), QStringLiteral("0"),
                                           QStringLiteral("180"), QStringLiteral("-0"), QStringLiteral("45,5")};
        const QString angle = FUser.Pick(angles);
        FUser.Reached(QStringLiteral("card gestures"), QStringLiteral("turn by angle"));
        FUser.Say(QStringLiteral("click %1, select all, type \"%2\" and press Enter")
                      .arg(fwktest::TRandomUser::Describe(input), angle));
        FUser.Click(input, input->rect().center());
        QWidget* target = fwktest::TRandomUser::KeyTarget(input);
        FUser.Key(target, Qt::Key_A, Qt::ControlModifier);
        FUser.Type(target, angle);
        FUser.Key(fwktest::TRandomUser::KeyTarget(input), Qt::Key_Return);
    }

    QWidget* turnInput() const
    {
        if (!visible(form().PnEigenschaften))
            return nullptr;
        for (QWidget* candidate : form().PnEigenschaften->findChildren<QWidget*>(QStringLiteral("FIDrehung")))
            if (candidate->isVisible() && candidate->isEnabled())
                return candidate;
        return nullptr;
    }

    // A control of a scrolled place (the panel's groups) brought into view by the wheel over the scroll bar, a few
    // notches at most; false when it stays out of view.
    bool scrollIntoView(QWidget* Widget)
    {
        QScrollArea* area = nullptr;
        for (QWidget* w = Widget->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        if (!area)
            return true;
        for (int notch = 0; notch < 12; ++notch) {
            const QRect shown(Widget->mapTo(area->viewport(), QPoint(0, 0)), Widget->size());
            const QRect view = area->viewport()->rect();
            if (shown.top() >= view.top() && shown.bottom() <= view.bottom())
                return true;
            QScrollBar* bar = area->verticalScrollBar();
            if (!bar || !bar->isVisible())
                return false;
            const bool up = shown.top() < view.top();
            FUser.Say(
                QStringLiteral("turn the wheel %1 over the scroll bar of %2")
                    .arg(up ? QStringLiteral("up") : QStringLiteral("down"), fwktest::TRandomUser::Describe(area)));
            FUser.Wheel(bar, bar->rect().center(), QPoint(0, up ? 120 : -120));
        }
        return false;
    }

    // The view's pixel nearest to a layout position.
    static QPoint pixel(const TPreview* View, int X, int Y)
    {
        const auto nearest = [](int Target, int Limit, const std::function<int(int)>& Map) {
            int low = 0;
            int high = std::max(0, Limit - 1);
            // The mapping grows with the pixel.
            while (low < high) {
                const int middle = (low + high) / 2;
                if (Map(middle) < Target)
                    low = middle + 1;
                else
                    high = middle;
            }
            return low;
        };
        return QPoint(nearest(X, View->width(), [View](int P) { return View->MouseXToMM(P); }),
                      nearest(Y, View->height(), [View](int P) { return View->MouseYToMM(P); }));
    }

    // Ctrl+S where the keys go: the layout saved under its name (a new one asks for a name; one an older version
    // saved asks first whether the file may be overwritten).
    void saveByKey()
    {
        QWidget* target = fwktest::TRandomUser::KeyTarget(&form());
        FUser.Say(QStringLiteral("press Ctrl+S on %1").arg(fwktest::TRandomUser::Describe(target)));
        FUser.Key(target, Qt::Key_S, Qt::ControlModifier);
    }

    void undoRedo()
    {
        QWidget* target = fwktest::TRandomUser::KeyTarget(&form());
        const bool undo = FUser.Chance(65);
        FUser.Say(QStringLiteral("press %1 on %2")
                      .arg(undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Y"),
                           fwktest::TRandomUser::Describe(target)));
        FUser.Key(target, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    }

    void otherWindow()
    {
        QList<QWidget*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &form() && window->isVisible() && window->windowType() != Qt::Popup
                && window->windowType() != Qt::ToolTip && window->width() > 4)
                windows.append(window);
        FUser.ActOnWidgets(windows.isEmpty() ? static_cast<QWidget*>(&form()) : FUser.Pick(windows));
    }

    // A right click on a control of the window, or the Menu key where the focus is: its context menu.
    void contextMenu()
    {
        const QList<QWidget*> controls = fwktest::TRandomUser::Controls(&form());
        if (controls.isEmpty())
            return FUser.ActOnWidgets(&form());
        QWidget* control = FUser.Pick(controls);
        FUser.Reached(QStringLiteral("context menus asked"), QString::fromLatin1(control->metaObject()->className()));
        if (FUser.Chance(70)) {
            const QPoint at = FUser.RandomPoint(control);
            FUser.Say(QStringLiteral("right click at (%1, %2) of %3")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(fwktest::TRandomUser::Describe(control)));
            FUser.Click(control, at, Qt::RightButton);
            return;
        }
        FUser.Say(QStringLiteral("click %1 and press the Menu key").arg(fwktest::TRandomUser::Describe(control)));
        FUser.Click(control, control->rect().center());
        FUser.Key(fwktest::TRandomUser::KeyTarget(control), Qt::Key_Menu);
    }

    // Pictures, layouts and data files of the run's folder dragged from the desktop onto the layout or another
    // place of the window.
    void dropFiles()
    {
        QStringList names;
        for (const QString& name : files())
            if (QFileInfo::exists(name))
                names.append(name);
        if (names.isEmpty())
            return FUser.ActOnWidgets(&form());
        QList<QUrl> urls{QUrl::fromLocalFile(FUser.Pick(names))};
        if (FUser.Chance(15))
            urls.append(QUrl::fromLocalFile(FUser.Pick(names)));
        QWidget* target = FUser.Chance(80) && form().LWPreview ? static_cast<QWidget*>(form().LWPreview) : &form();
        const QPoint at = FUser.RandomPoint(target);
        QStringList shown;
        for (const QUrl& url : urls)
            shown.append(QFileInfo(url.toLocalFile()).fileName());
        FUser.Say(QStringLiteral("drop %1 from the desktop at (%2, %3) of %4")
                      .arg(shown.join(QStringLiteral(", ")))
                      .arg(at.x())
                      .arg(at.y())
                      .arg(fwktest::TRandomUser::Describe(target)));
        if (FUser.DropFiles(target, at, urls))
            FUser.Reached(QStringLiteral("drops"), QStringLiteral("files"));
    }

    // Fields dragged from a layer's list onto another layer's (or its own).
    void layerDrag()
    {
        QList<TLayerFieldList*> lists;
        for (TLayerFieldList* list : form().findChildren<TLayerFieldList*>())
            if (visible(list) && list->count() > 0)
                lists.append(list);
        if (lists.isEmpty())
            return FUser.ActOnWidgets(&form());
        TLayerFieldList* from = FUser.Pick(lists);
        QList<TLayerFieldList*> targets;
        for (TLayerFieldList* list : form().findChildren<TLayerFieldList*>())
            if (visible(list))
                targets.append(list);
        TLayerFieldList* to = FUser.Pick(targets);
        const QRect item = from->visualItemRect(from->item(FUser.Below(from->count())));
        const QPoint start = from->viewport()->mapTo(&form(), item.center());
        const QPoint end = to->viewport()->mapTo(&form(), FUser.RandomPoint(to->viewport()));
        FUser.Say(QStringLiteral("drag the field at (%1, %2) of %3 to (%4, %5) of the window")
                      .arg(start.x())
                      .arg(start.y())
                      .arg(fwktest::TRandomUser::Describe(from))
                      .arg(end.x())
                      .arg(end.y()));
        FUser.Reached(QStringLiteral("drops"), QStringLiteral("layer fields"));
        FUser.Drag(&form(), start, end);
    }

    // The program's end: the close box (once, or twice at once), Ctrl+Q or "Beenden". A request the program
    // refuses (its question answered by "Abbrechen", Escape or the close box) leaves the layout as it was.
    void endProgram()
    {
        const int fieldsBefore = form().FelderList() ? form().FelderList()->Count() : 0;
        const bool modifiedBefore = LayoutModified;
        const int r = FUser.Below(100);
        if (r < 45) {
            const bool twice = FUser.Chance(35);
            FEndBy = twice ? QStringLiteral("close box twice") : QStringLiteral("close box");
            FUser.Say(QStringLiteral("close the main window by its title bar%1")
                          .arg(twice ? QStringLiteral(", twice at once") : QString()));
            FUser.CloseWindow(&form(), twice);
        } else {
            FEndBy = QStringLiteral("Ctrl+Q");
            QWidget* target = fwktest::TRandomUser::KeyTarget(&form());
            FUser.Say(QStringLiteral("press Ctrl+Q on %1").arg(fwktest::TRandomUser::Describe(target)));
            FUser.Key(target, Qt::Key_Q, Qt::ControlModifier);
        }
        FPendingClose = FMain && !FMain->Closed() && form().isVisible();
        FPendingCloseFields = fieldsBefore;
        FPendingCloseModified = modifiedBefore;
        FPendingCloseStep = FUser.StepNumber();
    }

    // A question shows on its own (no other dialog open): what the layout was before it.
    void dialogShown(QDialog* Dialog)
    {
        int open = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            open += window->isVisible() && window->isModal() ? 1 : 0;
        if (open != 1 || !isQuestion(Dialog) || !FMain || FMain->Closed()) {
            if (open == 1)
                FQuestion.clear();
            return;
        }
        FQuestion = QString::fromLatin1(Dialog->metaObject()->className());
        FQuestionTitle = Dialog->windowTitle();
        FQuestionLayout = written();
        FQuestionShown = form().isVisible();
    }

    static bool isQuestion(const QDialog* Dialog)
    {
        return Dialog->inherits("TExtDlgWindow") || Dialog->inherits("QMessageBox");
    }

    // The question was left by Escape or its close box, everything it led to is done: the program still runs with
    // the layout as it was (nothing discarded that the user did not discard by its own button).
    void answered(const QString& Dialog, const QString& How)
    {
        const QString question = std::exchange(FQuestion, QString());
        if (question != Dialog || question.isEmpty())
            return;
        if (FQuestionShown && (!FMain || FMain->Closed() || !form().isVisible()))
            FUser.Fail(
                QStringLiteral("work lost: the question \"%1\" left by %2 ended the program").arg(FQuestionTitle, How));
        if (written() != FQuestionLayout)
            FUser.Fail(QStringLiteral("work lost: the question \"%1\" left by %2 changed the layout")
                           .arg(FQuestionTitle, How));
    }

    // The folder choosers move or make folders wherever their tree points: the user confirms the folder they
    // show first (inside the run's folder) or leaves.
    bool actOnDialog(QDialog* Dialog)
    {
        checkPendingClose();
        const QByteArray kind = Dialog->metaObject()->className();
        // The questions whose second answer acts (overwrite under another name, insert before, discard the data
        // edits) are left by Escape or the close box as often as users leave them: that must do nothing.
        if (kind == "TExtDlgWindow" && ActingQuestions.contains(Dialog->windowTitle())) {
            FUser.Reached(QStringLiteral("questions whose second answer acts"), Dialog->windowTitle());
            FUser.AnswerQuestion(Dialog, 35, 15);
            return true;
        }
        if (kind != "TDlgSelectDirectory" && kind != "TDlgDatenVerzeichnis")
            return false;
        QList<QPushButton*> buttons;
        for (const char* name : {"BtnOK", "BtnCancel"})
            if (auto* button = Dialog->findChild<QPushButton*>(QLatin1String(name));
                button && button->isVisible() && button->isEnabled())
                buttons.append(button);
        if (buttons.isEmpty()) {
            FUser.Say(QStringLiteral("Escape in the folder chooser"));
            FUser.Key(fwktest::TRandomUser::KeyTarget(Dialog), Qt::Key_Escape);
            return true;
        }
        QPushButton* button = FUser.Pick(buttons);
        FUser.Say(QStringLiteral("click %1 in the folder chooser").arg(fwktest::TRandomUser::Describe(button)));
        FUser.Click(button, button->rect().center());
        return true;
    }

    // A close request the program refused keeps the layout's fields and its unsaved changes marked as such:
    // checked once its questions are done (work still running in the background, a picture dropped just before,
    // may change the layout's bytes meanwhile).
    void checkPendingClose()
    {
        if (!FPendingClose || QApplication::activeModalWidget())
            return;
        FPendingClose = false;
        if (!FMain || FMain->Closed() || !form().isVisible() || !form().FelderList())
            return;
        if (form().FelderList()->Count() < FPendingCloseFields)
            FUser.Fail(QStringLiteral("work lost: the close request of step %1, refused, left %2 of %3 fields")
                           .arg(FPendingCloseStep)
                           .arg(form().FelderList()->Count())
                           .arg(FPendingCloseFields));
        if (FPendingCloseModified && !LayoutModified)
            FUser.Fail(QStringLiteral("work lost: the close request of step %1, refused, marked the changes as saved")
                           .arg(FPendingCloseStep));
    }

    QStringList files() const
    {
        QStringList names;
        for (const QString& sub : {QStringLiteral("Layouts"), QStringLiteral("Daten"), QStringLiteral("Bilder")})
            for (const QFileInfo& info : QDir(RootPath + sub).entryInfoList(QDir::Files, QDir::Name))
                names.append(info.absoluteFilePath());
        for (const QFileInfo& info : QDir(FFolder + QStringLiteral("/Mitgebracht")).entryInfoList(QDir::Files))
            names.append(info.absoluteFilePath());
        names.append(RootPath + QStringLiteral("Layouts/Neu.fwl"));
        names.append(RootPath + QStringLiteral("Layouts/Zweites"));
        names.append(FFolder + QStringLiteral("/fehlt/gibt-es-nicht.fwl"));
        names.append(RootPath + QStringLiteral("Daten/Neue Daten.csv"));
        return names;
    }

    QByteArray written() const
    {
        if (!FMain || !form().Karte() || !form().FelderList())
            return QByteArray();
        TLayoutFile file(*form().Karte(), *form().FelderList());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        file.WriteLayout(buffer, false);
        return buffer.data();
    }

    // What the user made survives a save: saved, opened again and saved once more gives the same file, with every
    // field.
    void check()
    {
        checkPendingClose();
        const int fields = form().FelderList()->Count();
        const QByteArray first = written();
        const QString name = RootPath + QStringLiteral("Layouts/Pruefung.fwl");
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(first) != first.size())
            FUser.Fail(QStringLiteral("the check cannot write %1").arg(name));
        file.close();
        const int dialogs = FUser.DialogsMet();
        const bool opened = form().LoadLayoutFile(name, false);
        // A question while opening (a data file found elsewhere, say) lets the user change the layout: nothing to
        // compare then.
        if (FUser.DialogsMet() != dialogs) {
            FUser.Say(QStringLiteral("check: opening asked the user, no comparison"));
            return;
        }
        if (!opened)
            FUser.Fail(QStringLiteral("the layout saved at this step does not open again"));
        const int again = form().FelderList()->Count();
        if (again != fields)
            FUser.Fail(QStringLiteral("the layout had %1 fields, opened again it has %2").arg(fields).arg(again));
        const QByteArray second = written();
        if (second != first) {
            qsizetype at = 0;
            while (at < first.size() && at < second.size() && first[at] == second[at])
                ++at;
            {
                QFile kept(FFolder + QStringLiteral("/Pruefung-wieder.fwl"));
                if (kept.open(QIODevice::WriteOnly))
                    kept.write(second);
            }
            FUser.Fail(QStringLiteral("the layout saved after opening differs from the one saved before "
                                      "(%1 and %2 bytes, first difference at byte %3; both kept in %4)")
                           .arg(first.size())
                           .arg(second.size())
                           .arg(at)
                           .arg(FFolder));
        }
    }

    fwktest::TRandomUser& FUser;
    QString FFolder;
    std::unique_ptr<TMainWindow> FMain;
    std::unique_ptr<TDMZentral> FZentral;
    // The window started last has not shown yet.
    bool FStarting = true;
    int FCardKind = -1;
    bool FMergeOpen = false;
    bool FMergeFiltered = false;
    QString FEndBy;
    // A close request still to be checked: the layout's fields and unsaved changes before it, and its step.
    bool FPendingClose = false;
    int FPendingCloseFields = 0;
    bool FPendingCloseModified = false;
    int FPendingCloseStep = 0;
    // The question open on its own, and the layout when it showed.
    QString FQuestion;
    QString FQuestionTitle;
    QByteArray FQuestionLayout;
    bool FQuestionShown = false;
    // The watches of the window's actions end with the window.
    std::unique_ptr<QObject> FContext;
};

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.contains(QStringLiteral("--help"))) {
        std::printf("random_user_app %s\n", qPrintable(fwktest::TRandomUserOptions::Usage()));
        return 0;
    }
    const fwktest::TRandomUserOptions options = fwktest::TRandomUserOptions::FromArguments(arguments);
    const QString folder = QString::fromStdString(makeHome(options.Seed));
    const QString home = folder + QStringLiteral("/home");
    fwktest::TRandomUser::WatchStart(options.StallSeconds, folder);

    PrepareFontConfiguration();
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    TFWKApplication app(appArgc, appArgv);
    QApplication::setApplicationName(QStringLiteral("FWK5_Main"));
    InstallGermanLanguage();
    QApplication::setQuitOnLastWindowClosed(false);
    // F1 and the dialogs' "Hilfe" start the real viewer.
    TTTX_Viewer::SetViewerProgram(QStringLiteral(TTXVIEWER_PATH));

    // The layout and the kind of start come from the mixed seed: neighbouring seeds start apart.
    const uint64_t mixed = fwktest::TRandomUser::MixSeed(options.Seed);
    const bool firstStart = (mixed >> 8) % 6 == 0;
    if (firstStart) {
        // The program finds no options and no data folder: it asks for them, for the card's kind and shows its
        // notice; the user's files wait in a folder of their own.
        writeUserFiles(folder + QStringLiteral("/Mitgebracht/"));
    } else {
        seedOptions(home);
        writeUserFiles(RootPath);
    }
    QStringList programArguments{QStringLiteral("FWK5_Main")};
    const int fixture = int(mixed % (std::size(Fixtures) + 1));
    bool older = false;
    if (fixture < int(std::size(Fixtures))) {
        const QString layouts =
            firstStart ? folder + QStringLiteral("/Mitgebracht/") : RootPath + QStringLiteral("Layouts/");
        const QString layout = layouts + QStringLiteral("%1.fwl").arg(QLatin1String(Fixtures[fixture]));
        QFile::copy(QStringLiteral(FWK_SOURCE_DIR "/tests/fuzz/corpus/fuzz_layoutfile/")
                        + QLatin1String(Fixtures[fixture]),
                    layout);
        // Now and then the layout was saved by an older version: saving it over the file asks first.
        older = (mixed >> 12) % 3 == 0 && stampOlderVersion(layout);
        programArguments.append(layout);
    }
    std::fprintf(stderr, "Random user of the card designer in %s, starting on %s%s%s\n", qPrintable(folder),
                 fixture < int(std::size(Fixtures)) ? Fixtures[fixture] : "a new card",
                 older ? " saved by an older version" : "", firstStart ? " (first start)" : "");

    StartProgram(programArguments);
    int result = 0;
    {
        fwktest::TRandomUser user(options);
        TAppUser appUser(user, programArguments, folder);
        result = user.Run();
    }
    TDlgOpenFile::FreeInstance();
    EndProgram();
    if (result == 0)
        QDir(folder).removeRecursively();
    return result;
}
