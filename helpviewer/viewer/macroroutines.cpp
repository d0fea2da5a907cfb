// The routines of the macros that act on the viewer: windows, menus, markers, conditions, splash and programs.
#include "helpviewer/viewer/macroroutines.h"

#include "helpviewer/helpmodel.h"
#include "helpviewer/macros/macrocalls.h"
#include "helpviewer/macros/macromarker.h"
#include "helpviewer/macros/macrotable.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/model/windowclasses.h"
#include "helpviewer/textroutines.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/macrobuttons.h"
#include "helpviewer/viewer/macromenus.h"
#include "helpviewer/viewer/shellopen.h"
#include "helpviewer/viewer/splash.h"

#include "widgets/extdialog.h"
#include "widgets/myimagelist.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <map>

namespace helpviewer {

// A replaceable function through which ExecFile starts programs; true means the program was
// started. The arguments travel as a separate list, so no command line has to be put together or
// quoted here.
std::function<bool(const QString&, const QStringList&)> ProgramStarter =
    [](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); };

// One colour text for the whole program, made on the first call and empty until SetPopupColor
// writes through the reference.
QString& PopupBackColor()
{
    static QString colour;
    return colour;
}

namespace {

using TParams = TMacroParamValues;

// Macros may be called with fewer parameters than a routine reads, and a missing one reads as
// empty text. The index must not be negative, as only the upper end is checked.
QString paramText(const TParams& params, int index)
{
    return index < int(params.size()) ? params[size_t(index)].Text : QString();
}

// The pointer is borrowed: the parameter keeps the call list. Null means that the parameter is
// missing or holds no list, and most callers turn that into NoMacroCalls.
TMacroCalls* paramCalls(const TParams& params, int index)
{
    return index < int(params.size()) ? params[size_t(index)].Calls.get() : nullptr;
}

// The fallback is used whenever the trimmed text does not parse as a number. A missing parameter
// reaches the parser as empty text.
int paramInt(const TParams& params, int index, int otherwise)
{
    int value = 0;
    return TryStrToInt(paramText(params, index).trimmed(), value) ? value : otherwise;
}

// Returns false in every case, so a routine can report the error and end in one statement.
bool fail(const TMacroInfo& macro, const TParams& params, const QString& message)
{
    ReportMacroError(macro.FullName(), message, MacroCallDispText(macro, params));
    return false;
}

// Back, the browse macros and GoToMark ask this and decline, so that macros run on entering or
// leaving a topic do not set off another jump.
bool inStartOrLeave()
{
    const TMacroContext context = MacroState().MacroContext;
    return context == mcTopicStart || context == mcTopicLeave;
}

bool inLeave()
{
    return MacroState().MacroContext == mcTopicLeave;
}

QString missingMenu(const QString& id)
{
    return QStringLiteral("Kein Menü mit der ID \"%1\" gefunden!").arg(id);
}

QString missingPicture(const QString& name)
{
    return QStringLiteral("Das Bild \"%1\" fehlt in der Hilfedatei oder ist beschädigt!").arg(name);
}

// Condition of IfThen, IfThenElse and Not: a call list's result, or whether a marker of that name exists.
bool condition(QObject* sender, const TParams& params)
{
    // A call list takes precedence and is really executed, with whatever effects its macros have;
    // the text is looked up as a marker name only when there is no list.
    if (TMacroCalls* calls = paramCalls(params, 0))
        return calls->ExecMacros(sender);
    return FindMacroMarker(paramText(params, 0)) != nullptr;
}

TFrmHelpView* viewOf(QObject* sender)
{
    // Null when the sender is no viewer window; BindMacroRoutines checks for that before it calls
    // a routine.
    return qobject_cast<TFrmHelpView*>(sender);
}

// The window of the class named (empty or "main": the main window); nullptr when it is not open or no class has
// that name (a misspelt name must not close the main window, which ends the viewer).
TFrmHelpView* classWindow(TFrmHelpView& view, const QString& name)
{
    TFrmMain& main = view.Main();
    if (name.isEmpty() || name.compare(QStringLiteral("main"), Qt::CaseInsensitive) == 0)
        return main.MainForm();
    TWindowClass* winClass = main.Model.WindowClasses.FindClass(name);
    return winClass ? main.ExistingView(winClass) : nullptr;
}

// Programs and files named by a help file start only when the reader agrees; No is what Enter gives.
bool confirmStart(const TFrmMain& main, const QString& program, const QString& arguments)
{
    // The three values fill the placeholders in order: help file, program, arguments. Text and
    // list have to be changed together.
    return AskDefaultNo(QStringLiteral("Programm starten?"),
                        {QStringLiteral("Die Hilfedatei \"%s\""), QStringLiteral("möchte \"%s\""),
                         QStringLiteral("mit den Argumenten \"%s\" starten."),
                         QStringLiteral("Soll das wirklich geschehen?")},
                        QStringList{main.Model.HelpFile.HelpFileName, program, arguments});
}

// Opening a help file or a topic must never start a program: only a reader's click may.
bool startsBarred()
{
    return MacroState().MacroContext != mcNone || MacroState().FileStartRunning;
}

using TRoutine = std::function<bool(TFrmHelpView&, const TMacroInfo&, TParams&)>;

// Builds the table anew on each call. A routine gets its window as an argument and reads its
// parameters by position; its result becomes the macro's result, which IfThen and Not can test
// through a call list.
std::map<TMacroType, TRoutine> windowRoutines()
{
    std::map<TMacroType, TRoutine> r;
    // ---- program and windows ----
    r[mtAbout] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        v.Main().ShowInfos();
        return true;
    };
    r[mtPrint] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        v.PrintCurrentPage();
        return true;
    };
    r[mtAnnotate] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        // Without a current topic there is nothing to attach a note to.
        if (v.AktTopic() == NoTopic())
            return false;
        v.ShowAnnotate();
        return true;
    };
    const TRoutine closeMain = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        // Closes the main window, whichever window the macro ran in.
        if (TFrmHelpView* main = v.Main().MainForm())
            main->close();
        return true;
    };
    r[mtClose] = closeMain;
    r[mtExit] = closeMain;
    r[mtCloseSecondarys] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        v.Main().CloseSecondarys();
        return true;
    };
    r[mtCloseWindow] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        // A window that is not open is no error: the macro still counts as done.
        if (TFrmHelpView* window = classWindow(v, paramText(p, 0)))
            window->close();
        return true;
    };
    r[mtFocusWindow] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        if (TFrmHelpView* window = classWindow(v, paramText(p, 0))) {
            // A window the reader minimised comes back to be in front.
            if (window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->raise();
            window->activateWindow();
        }
        return true;
    };
    r[mtBack] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        if (inStartOrLeave())
            return false;
        v.GoBack();
        return true;
    };
    // Goes through the window's own browse action, so a hidden or disabled one holds the macro
    // back as it does the reader. The result is true even then; only the start and leave contexts
    // give false.
    const auto browse = [](QAction* action) {
        if (inStartOrLeave())
            return false;
        if (action->isVisible() && action->isEnabled())
            action->trigger();
        return true;
    };
    r[mtNext] = [browse](TFrmHelpView& v, const TMacroInfo&, TParams&) { return browse(v.AcBrowseNext); };
    r[mtPrev] = [browse](TFrmHelpView& v, const TMacroInfo&, TParams&) { return browse(v.AcBrowsePrev); };
    r[mtBookmarkDefine] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        v.ShowFavoriten();
        return true;
    };
    const TRoutine contents = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        v.ShowContent();
        return true;
    };
    r[mtContents] = contents;
    r[mtFinder] = contents;
    r[mtFind] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        v.ShowSearch();
        return true;
    };
    r[mtSearch] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        v.ShowIndex();
        return true;
    };
    r[mtCollapseSections] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        // Barred only while a topic is being left; unlike the jumps, folding is allowed in the
        // macros that run when a topic starts.
        if (inLeave())
            return false;
        v.CollapseSections();
        return true;
    };
    r[mtExpandSections] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        if (inLeave())
            return false;
        v.ExpandSections();
        return true;
    };
    const TRoutine floating = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        // popup returns at once, so macros that follow in the list do not wait for the menu to
        // close.
        v.StandardMenu()->popup(QCursor::pos());
        return true;
    };
    r[mtFloatingMenu] = floating;
    r[mtMenu] = floating;
    r[mtSplashScreen] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        if (inLeave())
            return false;
        // 3 and 100 stand in when the second or third parameter is missing or not a number.
        TFrmSplash::ShowSplash(v.Main().Model.HelpFile, paramText(p, 0), paramInt(p, 1, 3), paramInt(p, 2, 100));
        return true;
    };
    r[mtSetPopupColor] = [](TFrmHelpView&, const TMacroInfo&, TParams& p) {
        PopupBackColor() = paramText(p, 0);
        return true;
    };
    r[mtShowWarnings] = [](TFrmHelpView&, const TMacroInfo&, TParams& p) {
        const QString text = paramText(p, 0);
        // The comparison is exact, so "On" or an empty text changes nothing. The result is the
        // setting afterwards, which lets a condition query it without altering it.
        if (text == QStringLiteral("off"))
            MacroState().ShowMacroWarnings = false;
        else if (text == QStringLiteral("on"))
            MacroState().ShowMacroWarnings = true;
        return MacroState().ShowMacroWarnings;
    };

    // ---- user buttons ----
    r[mtCreateButton] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        // An identifier already known in this window gives the existing button, so running the
        // macro again replaces its caption, macro and picture instead of adding a second button.
        TMacroBtn* button = MacroBtns().AddButton(v.WindowName(), paramText(p, 0));
        QString caption = paramText(p, 1);
        // Only the first ampersand goes: "&Save" becomes "Save" and "A && B" becomes "A & B".
        const int amp = caption.indexOf(QLatin1Char('&'));
        if (amp >= 0)
            caption.remove(amp, 1);
        button->SetCaption(caption);
        TMacroCalls* calls = paramCalls(p, 2);
        button->SetMacro(calls ? calls : NoMacroCalls());
        button->SetImage(v.Main().ButtonImages.FindImage(paramText(p, 3)));
        // Only the button's data is set here and no control is made; the flag records that the
        // window's buttons have changed.
        MacroState().ButtonsChanged = true;
        return true;
    };
    r[mtDestroyButton] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        if (TMacroBtn* button = MacroBtns().FindButton(v.WindowName(), paramText(p, 0)))
            MacroBtns().DeleteButton(v.WindowName(), button);
        // Set even when no button was found.
        MacroState().ButtonsChanged = true;
        return true;
    };
    // Wraps an action on one button: parameter 0 names it among the buttons of the window running
    // the macro. An unknown identifier is passed over in silence and still gives true. The action
    // is captured by value because the wrapper outlives this call.
    const auto onButton = [](std::function<void(TMacroBtn&, TParams&)> act) {
        return [act](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
            if (TMacroBtn* button = MacroBtns().FindButton(v.WindowName(), paramText(p, 0)))
                act(*button, p);
            return true;
        };
    };
    r[mtDisableButton] = onButton([](TMacroBtn& b, TParams&) { b.SetEnabled(false); });
    r[mtEnableButton] = onButton([](TMacroBtn& b, TParams&) { b.SetEnabled(true); });
    r[mtChangeButtonBinding] = onButton([](TMacroBtn& b, TParams& p) {
        TMacroCalls* calls = paramCalls(p, 1);
        b.SetMacro(calls ? calls : NoMacroCalls());
    });
    // Does the work of ChangeButtonBinding and then enables the button, so a disabled one becomes
    // usable together with its new macro.
    r[mtChangeEnable] = onButton([](TMacroBtn& b, TParams& p) {
        TMacroCalls* calls = paramCalls(p, 1);
        b.SetMacro(calls ? calls : NoMacroCalls());
        b.SetEnabled(true);
    });

    r[mtLoadButtonImage] = [](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        TFrmMain& main = v.Main();
        const QString picture = paramText(p, 1), mask = paramText(p, 2);
        // "@" means the same as for the normal state: with picture "a.bmp", mask "b.bmp" and twice
        // "@", the greyed image is made from "a.bmp" and "b.bmp" too. Any other text, even an
        // empty one, is passed on as it is.
        const QString greyed = paramText(p, 3) == QStringLiteral("@") ? picture : paramText(p, 3);
        const QString greyedMask = paramText(p, 4) == QStringLiteral("@") ? mask : paramText(p, 4);
        if (!main.ButtonImages.LoadImagePair(*main.ILMButtonsE, *main.ILMButtonsD, main.Resources->Images,
                                             paramText(p, 0), picture, mask, greyed, greyedMask))
            return fail(m, p, missingPicture(picture));
        return true;
    };

    // ---- tool-bar buttons ----
    r[mtLoadToolbarImage] = [](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        TFrmMain& main = v.Main();
        // Parameter 1 is the picture, as the error message shows, but it is handed over last,
        // after parameter 2.
        if (!main.ToolbarImages.LoadListImage(*main.ILMenu, main.Resources->Images, paramText(p, 0), paramText(p, 2),
                                              paramText(p, 1)))
            return fail(m, p, missingPicture(paramText(p, 1)));
        return true;
    };
    r[mtCreateToolbarButton] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        TMacroCalls* calls = paramCalls(p, 2);
        TFrmHelpView* view = &v;
        // The callback makes the control for a new button only, so repeating the macro with a
        // known identifier neither adds a second entry nor connects a second click.
        ToolbarBtns().AddButton(
            v.WindowName(), paramText(p, 0), paramText(p, 1), calls ? calls : NoMacroCalls(),
            v.Main().ToolbarImages.FindImage(paramText(p, 3)), [view, calls](const QString& caption, int index) {
                QAction* action = view->CreateTBButton(caption, index);
                // The click is connected only for a real call list. The view is the context
                // object, so the connection ends with the window; the list is held as a plain
                // pointer and must live as long as the connection.
                if (calls)
                    QObject::connect(action, &QAction::triggered, view, [view, calls] { calls->ExecMacros(view); });
                return action;
            });
        return true;
    };
    r[mtDestroyToolbarButton] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        if (TToolBtn* button = ToolbarBtns().FindButton(v.WindowName(), paramText(p, 0)))
            ToolbarBtns().DeleteButton(v.WindowName(), button);
        return true;
    };
    r[mtDisableToolbarButton] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        if (TToolBtn* button = ToolbarBtns().FindButton(v.WindowName(), paramText(p, 0)))
            button->SetEnabled(false);
        return true;
    };
    r[mtEnableToolbarButton] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        if (TToolBtn* button = ToolbarBtns().FindButton(v.WindowName(), paramText(p, 0)))
            button->SetEnabled(true);
        return true;
    };

    // ---- menus ----
    r[mtInsertMenu] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        // Without a usable position, -1 appends the menu to the bar. The result is false when the
        // identifier is already taken by a menu.
        return v.MacroMItems().AddNewSubMenu(paramText(p, 0), paramText(p, 1), paramInt(p, 2, -1));
    };
    r[mtExtInsertMenu] = [](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        TMacroMItems& items = v.MacroMItems();
        TMacroMItem* parent = items.FindMacroMenu(paramText(p, 0));
        if (!parent)
            return fail(m, p, missingMenu(paramText(p, 0)));
        const int state = MenuStateText(paramText(p, 4));
        const int position = paramInt(p, 3, -1);
        // Exactly 2048 asks for a dividing line. That is added as an item, not as a menu, so its
        // identifier is checked against the items and DeleteItem removes it.
        if (state == 2048)
            return items.AddNewItem(parent, paramText(p, 1), QString(), position, state, NoMacroCalls());
        return items.AddNewSubMenu(parent, paramText(p, 1), paramText(p, 2), position, state);
    };
    // Shared by the three macros that add items; they differ only in where position and state come
    // from. A missing parent menu is reported as an error, whereas an identifier already in use
    // leaves the old item as it is and still gives true.
    const auto addItem = [](TFrmHelpView& v, const TMacroInfo& m, TParams& p, int position, int state) {
        TMacroMItems& items = v.MacroMItems();
        TMacroMItem* parent = items.FindMacroMenu(paramText(p, 0));
        if (!parent)
            return fail(m, p, missingMenu(paramText(p, 0)));
        TMacroCalls* calls = paramCalls(p, 3);
        items.AddNewItem(parent, paramText(p, 1), paramText(p, 2), position, state, calls ? calls : NoMacroCalls());
        return true;
    };
    // Position -1 appends, and state 0 leaves the new action as Qt makes it: enabled and
    // unchecked.
    r[mtAppendItem] = [addItem](TFrmHelpView& v, const TMacroInfo& m, TParams& p) { return addItem(v, m, p, -1, 0); };
    r[mtInsertItem] = [addItem](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        return addItem(v, m, p, paramInt(p, 4, -1), 0);
    };
    r[mtExtInsertItem] = [addItem](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        return addItem(v, m, p, paramInt(p, 4, -1), MenuStateText(paramText(p, 5)));
    };
    // The flag picks the lookup, because items and menus are searched separately: DisableItem and
    // DisableMenu with the same identifier can hit two different entries. An unknown identifier
    // does nothing and gives true.
    const auto onItem = [](std::function<void(TMacroMItem&, TParams&)> act, bool menu) {
        return [act, menu](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
            TMacroMItems& items = v.MacroMItems();
            if (TMacroMItem* item = menu ? items.FindMacroMenu(paramText(p, 0)) : items.FindMacroMItem(paramText(p, 0)))
                act(*item, p);
            return true;
        };
    };
    r[mtDeleteItem] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        // An unknown identifier arrives as null, which DeleteMacroMItem ignores.
        v.MacroMItems().DeleteMacroMItem(v.MacroMItems().FindMacroMItem(paramText(p, 0)));
        return true;
    };
    r[mtDeleteMenu] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        // Takes everything inside the menu with it, submenus included.
        v.MacroMItems().DeleteMacroMItem(v.MacroMItems().FindMacroMenu(paramText(p, 0)));
        return true;
    };
    r[mtCheckItem] = onItem([](TMacroMItem& i, TParams&) { i.SetChecked(true); }, false);
    r[mtUncheckItem] = onItem([](TMacroMItem& i, TParams&) { i.SetChecked(false); }, false);
    r[mtDisableItem] = onItem([](TMacroMItem& i, TParams&) { i.SetEnabled(false); }, false);
    r[mtEnableItem] = onItem([](TMacroMItem& i, TParams&) { i.SetEnabled(true); }, false);
    r[mtDisableMenu] = onItem([](TMacroMItem& i, TParams&) { i.SetEnabled(false); }, true);
    r[mtEnableMenu] = onItem([](TMacroMItem& i, TParams&) { i.SetEnabled(true); }, true);
    r[mtExtAbleItem] = onItem([](TMacroMItem& i, TParams& p) { i.SetState(MenuStateText(paramText(p, 1))); }, false);
    r[mtChangeItemBinding] = onItem(
        [](TMacroMItem& i, TParams& p) {
            TMacroCalls* calls = paramCalls(p, 1);
            i.SetMacro(calls ? calls : NoMacroCalls());
        },
        false);
    r[mtResetMenu] = [](TFrmHelpView& v, const TMacroInfo&, TParams&) {
        // Affects only the menus of the window that runs the macro, since each view is asked for
        // its own list.
        v.MacroMItems().ResetMacroMenu();
        return true;
    };

    // ---- markers, conditions, accelerators ----
    r[mtSaveMark] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        TMacroMarker* marker = nullptr;
        // AddMacroMarker hands the marker back through the reference; the topic is written only
        // when it reports success.
        if (AddMacroMarker(paramText(p, 0), marker))
            marker->mmTopic = v.AktTopic();
        return true;
    };
    r[mtDeleteMark] = [](TFrmHelpView&, const TMacroInfo&, TParams& p) {
        if (TMacroMarker* marker = FindMacroMarker(paramText(p, 0)))
            DeleteMacroMarker(marker);
        return true;
    };
    r[mtGoToMark] = [](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        if (inStartOrLeave())
            return false;
        TMacroMarker* marker = FindMacroMarker(paramText(p, 0));
        // Unlike DeleteMark, which passes over an unknown name, a jump without a target is
        // reported to the reader.
        if (!marker)
            return fail(m, p, QStringLiteral("Keine Marke mit der Bezeichnung \"%1\" gefunden!").arg(paramText(p, 0)));
        v.Main().ShowTopic(marker->mmTopic, true);
        return true;
    };
    r[mtIsMark] = [](TFrmHelpView&, const TMacroInfo&, TParams& p) {
        return FindMacroMarker(paramText(p, 0)) != nullptr;
    };
    r[mtIsNotMark] = [](TFrmHelpView&, const TMacroInfo&, TParams& p) {
        return FindMacroMarker(paramText(p, 0)) == nullptr;
    };
    // The result is that of the condition, not of the calls that were run, so nested conditions
    // see whether the test held.
    r[mtIfThen] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        const bool holds = condition(&v, p);
        if (holds)
            if (TMacroCalls* calls = paramCalls(p, 1))
                calls->ExecMacros(&v);
        return holds;
    };
    r[mtIfThenElse] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        const bool holds = condition(&v, p);
        // Parameter 1 is the branch for true, 2 the one for false; a branch without a call list is
        // skipped. Exactly one of them is looked at.
        if (TMacroCalls* calls = paramCalls(p, holds ? 1 : 2))
            calls->ExecMacros(&v);
        return holds;
    };
    r[mtNot] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) { return !condition(&v, p); };
    r[mtAddAccelerator] = [](TFrmHelpView&, const TMacroInfo&, TParams& p) {
        TMacroAccel* accel = nullptr;
        // Both numbers are cut to 16 bits, so 65537 counts as 1, and a missing or unreadable one
        // becomes 0. The macro is kept as text, not as a call list.
        if (AddMacroAccel(uint16_t(paramInt(p, 0, 0)), uint16_t(paramInt(p, 1, 0)), accel))
            accel->maMacro = paramText(p, 2);
        return true;
    };
    r[mtRemoveAccelerator] = [](TFrmHelpView&, const TMacroInfo&, TParams& p) {
        // The pair has to be converted just as in AddAccelerator, or the lookup would miss the
        // entry.
        if (TMacroAccel* accel = FindMacroAccel(uint16_t(paramInt(p, 0, 0)), uint16_t(paramInt(p, 1, 0))))
            DeleteMacroAccel(accel);
        return true;
    };

    // ---- programs and files ----
    r[mtExecFile] = [](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        // Comes before anything visible, so a barred start shows neither the question nor the
        // fallback topic.
        if (startsBarred())
            return false;
        const QString program = paramText(p, 0).trimmed();
        QString arguments = paramText(p, 1);
        // "@" stands for no arguments.
        if (arguments == QStringLiteral("@"))
            arguments.clear();
        ShowCommandText(paramText(p, 2).toUpper());
        // Two flags tell a refusal from a failure: when the reader declines or the name is empty,
        // asked stays false and no error is reported.
        bool asked = false, started = false;
        if (!program.isEmpty() && confirmStart(v.Main(), program, arguments)) {
            asked = true;
            // Splits at spaces but keeps quoted parts together: "a b" c gives the two arguments a
            // b and c.
            started = ProgramStarter(program, QProcess::splitCommand(arguments));
        }
        // The optional fourth parameter names a topic to show whenever the program did not start,
        // a refusal by the reader included. It takes the place of the error message.
        TTopic* fallback = p.size() > 3 ? p[3].Topic : nullptr;
        if (!started && fallback && fallback != NoTopic()) {
            v.Main().ShowTopic(fallback, true);
        } else if (asked && !started) {
            // The reader said yes: the failure is told, not swallowed.
            const bool known = QFileInfo(program).isFile() || !QStandardPaths::findExecutable(program).isEmpty();
            return fail(m, p,
                        (known ? QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.")
                               : QStringLiteral("Das Programm \"%1\" wurde nicht gefunden."))
                            .arg(program));
        }
        return started;
    };
    r[mtShellExecute] = [](TFrmHelpView& v, const TMacroInfo& m, TParams& p) {
        const QString verb = paramText(p, 3).trimmed();
        // An empty verb, "@" and "open" in any case are accepted; "print", for example, ends with
        // the error. This is checked before the start is barred, so the error is reported in every
        // context.
        if (!verb.isEmpty() && verb != QStringLiteral("@")
            && verb.compare(QStringLiteral("open"), Qt::CaseInsensitive) != 0)
            return fail(m, p, QStringLiteral("Nicht verfügbar"));
        if (startsBarred())
            return false;
        const QString file = paramText(p, 0).trimmed();
        ShowCommandText(paramText(p, 2));
        // Declining the question ends the macro without an error message.
        if (file.isEmpty() || !confirmStart(v.Main(), file, QString()))
            return false;
        // An empty folder or "@" means the process's current folder.
        QString folder = paramText(p, 4).trimmed();
        if (folder == QStringLiteral("@"))
            folder.clear();
        // An address opens as it is; any other name is a file, relative to the working folder.
        const QUrl address(file);
        // A one-letter scheme is taken for a drive: "C:/a.txt" parses with the scheme "c" and is
        // handled as a file below, while "mailto" or "https" is longer and is opened as an
        // address.
        if (address.scheme().size() > 1)
            return ShellOpener(address);
        // An absolute name is kept and the folder ignored; "a.txt" with the folder "/docs" becomes
        // "/docs/a.txt".
        return ShellOpener(
            QUrl::fromLocalFile(QDir(folder.isEmpty() ? QDir::currentPath() : folder).absoluteFilePath(file)));
    };
    r[mtControlPanel] = [](TFrmHelpView&, const TMacroInfo& m, TParams& p) {
        ControlPanelArguments(paramText(p, 0), paramText(p, 1), paramText(p, 2));
        return fail(m, p, QStringLiteral("Nicht verfügbar"));
    };
    r[mtJumpContents] = [](TFrmHelpView& v, const TMacroInfo&, TParams& p) {
        TFrmMain& main = v.Main();
        // Only the part before the first ">" is the file: "other.chm>main" gives "other.chm".
        const QString name = paramText(p, 0).section(QLatin1Char('>'), 0, 0).trimmed();
        QFileInfo info(name);
        // A relative name is looked up beside the open help file, not in the current folder, which
        // depends on how the viewer was started.
        if (info.isRelative())
            info = QFileInfo(QFileInfo(main.Params().HelpFile).dir(), name);
        // A folder of that name does not count, since only a real file passes.
        if (name.isEmpty() || !info.isFile()) {
            main.MsgFileNotFound.ExecuteParams(QStringList{name});
            return false;
        }
        if (info.suffix().toLower() == QStringLiteral("chm"))
            return true;
        main.MsgNoHelpFile.SetTitle(QStringLiteral("Fehler!"));
        main.MsgNoHelpFile.ExecuteParams(QStringList{name});
        return false;
    };
    return r;
}

} // namespace

// Turns the state parameter of the menu macros into the bits that TMacroMItem::SetState and
// AddNewItem read.
int MenuStateText(const QString& text)
{
    QString word = text.toUpper().trimmed();
    // Of a combined text only what follows the first bar counts: "0|checked" is read as "CHECKED"
    // and gives 8.
    const int bar = word.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        word = word.mid(bar + 1).trimmed();
    // 4095 marks "no number". A parameter that really is 4095 therefore goes on to the word table,
    // where it matches nothing and gives 0.
    int value = 4095;
    if (!TryStrToInt(word, value))
        value = 4095;
    if (value != 4095)
        return value;
    // The keys are in upper case because the word was converted above, so "grayed" and "Grayed"
    // both give 3. The value 2048 is what ExtInsertMenu compares with and AddNewItem tests as
    // 0x800.
    static const std::map<QString, int> words{{QStringLiteral("ENABLED"), 0},   {QStringLiteral("DISABLED"), 3},
                                              {QStringLiteral("GRAYED"), 3},    {QStringLiteral("CHECKED"), 8},
                                              {QStringLiteral("UNCHECKED"), 0}, {QStringLiteral("SEPERATOR"), 2048}};
    const auto found = words.find(word);
    return found == words.end() ? 0 : found->second;
}

// Gives the show command for a number or an SW_ name; 5, the value of SW_SHOW, is the answer for
// empty or unknown text.
int ShowCommandText(const QString& text)
{
    int value = 0;
    // Numbers are cut to their low 16 bits, so 65539 gives 3. If those bits are 4095, the text
    // falls through to the name lookup, finds nothing there and gives 5.
    if (TryStrToInt(text, value) && (value & 0xFFFF) != 4095)
        return value & 0xFFFF;
    if (text.isEmpty())
        return 5;
    // The lookup distinguishes case and takes the text untrimmed: "SW_HIDE" gives 0, "sw_hide"
    // gives 5.
    static const std::map<QString, int> words{{QStringLiteral("SW_HIDE"), 0},
                                              {QStringLiteral("SW_MINIMIZE"), 6},
                                              {QStringLiteral("SW_RESTORE"), 9},
                                              {QStringLiteral("SW_SHOW"), 5},
                                              {QStringLiteral("SW_SHOWMAXIMIZED"), 3},
                                              {QStringLiteral("SW_SHOWMINIMIZED"), 2},
                                              {QStringLiteral("SW_SHOWMINNOACTIVE"), 7},
                                              {QStringLiteral("SW_SHOWNA"), 8},
                                              {QStringLiteral("SW_SHOWNOACTIVATE"), 4},
                                              {QStringLiteral("SW_SHOWNORMAL"), 1}};
    const auto found = words.find(text);
    return found == words.end() ? 5 : found->second;
}

// Commas keep the positions apart. For "main.cpl", page "1" gives "main.cpl,1", page "1" with tab
// "2" gives "main.cpl,1,2", and tab "2" alone gives "main.cpl,,2", where the empty place stands
// for the page. The fixed command text goes in front.
QString ControlPanelArguments(const QString& applet, const QString& page, const QString& tab)
{
    QString text = applet;
    if (!page.isEmpty()) {
        text += QLatin1Char(',') + page;
        if (!tab.isEmpty())
            text += QLatin1Char(',') + tab;
    } else if (!tab.isEmpty()) {
        text += QStringLiteral(",,") + tab;
    }
    return QStringLiteral("shell32.dll,Control_RunDLL ") + text;
}

void BindMacroRoutines()
{
    // Every main window binds them anew (the same routines), so a table entry another part of the program
    // changed meanwhile does not outlive it.
    for (auto& [type, routine] : windowRoutines()) {
        // ByType gives a read-only entry, so the entry that can be changed is fetched by its full
        // name. A type without an entry in the table is skipped, and its routine is dropped.
        const TMacroInfo* known = MacroInfos().ByType(type);
        TMacroInfo* info = known ? MacroInfos().FindMacro(known->FullName()) : nullptr;
        if (!info)
            continue;
        // An init-capture: clang before 16 cannot capture a structured binding itself.
        info->SetMacroFunc([routine = routine](QObject* sender, const TMacroInfo& macro, TMacroParamValues& params) {
            // The routine was copied into this function because the map it came from is gone after
            // the loop. A sender that is no viewer window gives false without running anything.
            TFrmHelpView* view = viewOf(sender);
            return view ? routine(*view, macro, params) : false;
        });
    }
}

} // namespace helpviewer
