// Arrow keys on the selection through the central module, and the welcome window.
#include "tests/app/app_fixtures.h"

#include "app/cursors.h"
#include "app/dmzentral.h"
#include "app/programresources.h"
#include "app/welcome.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fwkedithelper.h"
#include "document/undo/undoredo.h"
#include "foundation/resources.h"
#include "foundation/zentral.h"
#include "widgets/myimagelist.h"
#include "widgets/pictograms.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QThreadPool>

#include <unistd.h>

namespace apptest {
namespace {

struct ArrowKeyTest : MainWindowTest {
    std::unique_ptr<TDMZentral> dm;
    TFeldBasis* feld = nullptr;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeForm();
        start({QStringLiteral("FWK5_Main")});
        dm = std::make_unique<TDMZentral>();
        feld = addField(200, 200);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        dm.reset();
        MainWindowTest::TearDown();
    }
    QWidget* target() const { return QApplication::focusWidget() ? QApplication::focusWidget() : form.get(); }
    void press(Qt::Key Key, Qt::KeyboardModifiers Modifiers, int Times = 1)
    {
        for (int i = 0; i < Times; ++i)
            QTest::keyPress(target(), Key, Modifiers);
    }
    void release(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyRelease(target(), Key, Modifiers);
    }
    TRect rect() const { return feld->GetWinRect(); }
};

TEST_F(ArrowKeyTest, HeldCtrlMovesInStepsAsOneUndoStep)
{
    form->ChangeFeld(feld, true, false, false);
    const TRect before = rect();
    press(Qt::Key_Right, Qt::ControlModifier, 5);
    EXPECT_EQ(rect().Left - before.Left, 50); // five steps of 1 mm
    EXPECT_EQ(rect().Top, before.Top);
    EXPECT_EQ(UndoRedo->UndoCount(), 1);
    release(Qt::Key_Right, Qt::ControlModifier);
    release(Qt::Key_Control);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rect().Top - before.Top, 10);
    EXPECT_EQ(UndoRedo->UndoCount(), 2);
    EXPECT_TRUE(form->Action(QStringLiteral("AcEditDelete"))->isEnabled());
}

TEST_F(ArrowKeyTest, CtrlShiftSizesAndPlainKeysPassOn)
{
    form->ChangeFeld(feld, true, false, false);
    const TRect before = rect();
    press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 2);
    EXPECT_EQ(rect().Left, before.Left);
    EXPECT_EQ(rect().Width() - before.Width(), 20);
    EXPECT_EQ(UndoRedo->UndoCount(), 1);
    EXPECT_TRUE(dm->KeySizeChange());
    release(Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_FALSE(dm->KeySizeChange());

    const TRect sized = rect();
    press(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(rect(), sized);
    // Nothing selected: not consumed either.
    EditHelper->ClearSelBuffer();
    AktFeld = nullptr;
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(rect(), sized);
}

TEST_F(ArrowKeyTest, AnotherActiveWindowKeepsTheKeys)
{
    form->ChangeFeld(feld, true, false, false);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const TRect before = rect();
    QTest::keyPress(&other, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(rect(), before);
    EXPECT_EQ(UndoRedo->UndoCount(), 0);
}

TEST_F(ArrowKeyTest, ImageListsAreDrawnWhenFirstAskedFor)
{
    // The start draws none of them.
    EXPECT_TRUE(dm->findChildren<TCustomImageList*>().isEmpty());
    struct TCase {
        const char* Name;
        std::function<TCustomImageList*()> List;
        int Width, Height, First, Count;
    };
    TDMZentral* central = dm.get();
    const TCase cases[] = {
        {"ILMenue", [central] { return central->ILMenue(); }, 16, 15, 1, 40},
        {"IMNavIconsN", [central] { return central->IMNavIconsN(); }, 10, 10, 1, 8},
        {"IMNavIconsD", [central] { return central->IMNavIconsD(); }, 10, 10, 1, 8},
        {"ILButtons", [central] { return central->ILButtons(); }, 20, 20, 1, 40},
        {"IKButtons16", [central] { return central->IKButtons16(); }, 16, 16, 1, 40},
        {"ILMeTxtButtons", [central] { return central->ILMeTxtButtons(); }, 16, 16, 41, 20},
        {"ILMenue22", [central] { return central->ILMenue22(); }, 22, 22, 1, 40},
        {"ILTabImages22", [central] { return central->ILTabImages22(); }, 22, 22, 1, 8},
        {"ILImages16", [central] { return central->ILImages16(); }, 16, 16, 1, 27},
        {"ILSchatten22", [central] { return central->ILSchatten22(); }, 22, 22, 1, 8},
    };
    for (const TCase& c : cases) {
        TCustomImageList* list = c.List();
        ASSERT_TRUE(list) << c.Name;
        EXPECT_EQ(c.List(), list) << c.Name; // made once
        EXPECT_EQ(list->objectName(), QLatin1String(c.Name));
        EXPECT_EQ(list->parent(), central) << c.Name;
        EXPECT_EQ(list->Width(), c.Width) << c.Name;
        EXPECT_EQ(list->Height(), c.Height) << c.Name;
        ASSERT_EQ(list->Count(), c.Count) << c.Name;
        // Each image is the kind's pictogram at the list's smaller side, centred on a transparent ground.
        for (int i : {0, c.Count / 2, c.Count - 1}) {
            const int side = std::min(c.Width, c.Height);
            const QImage glyph = KindPictogram(c.First + i, side);
            QImage expected(c.Width, c.Height, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            QPainter p(&expected);
            p.drawImage((c.Width - side) / 2, (c.Height - side) / 2, glyph);
            p.end();
            EXPECT_EQ(list->Image(i), expected) << c.Name << " " << i;
        }
    }
    EXPECT_EQ(dm->findChildren<TCustomImageList*>().size(), std::size(cases));
    // The menu pictures as a sheet to look at.
    TMyImageList* menu = dm->ILMenue22();
    QImage sheet(menu->Count() * 24, 24, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < menu->Count(); ++i)
        menu->Draw(p, i * 24 + 1, 1, i, true);
    p.end();
    const QString folder = QStringLiteral(FWK_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/dmzentral-ILMenue22.png")));
}

TEST(ProgramCursors, ShapesByNumber)
{
    EXPECT_EQ(ProgramCursor(crDefault).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ProgramCursor(crHourGlass).shape(), Qt::WaitCursor);
    EXPECT_EQ(ProgramCursor(CR_MOVE).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(ProgramCursor(CR_LineHMove).shape(), Qt::SizeHorCursor);
    for (int id : {301, 309, 324})
        EXPECT_EQ(ProgramCursor(id).shape(), Qt::CrossCursor) << id;
    for (int id : {101, CR_LineRotate, CR_AddCtrlPtr, CR_DelCtrlPtr, CR_MoveCtrlPtr, CR_VertCtrlPtr}) {
        EXPECT_EQ(ProgramCursor(id).shape(), Qt::BitmapCursor) << id;
        EXPECT_EQ(ProgramCursor(id).hotSpot(), QPoint(12, 12)) << id;
    }
}

TEST(WelcomeWindow, FramelessOnTopWithTheVersion)
{
    TFrmWillkommen welcome;
    EXPECT_EQ(welcome.size(), QSize(600, 424));
    EXPECT_TRUE(welcome.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(welcome.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(welcome.LbVersion->text(), QStringLiteral("5.01"));
    const QImage picture = welcome.grab().toImage();
    // Not an empty window: the drawn picture varies.
    EXPECT_NE(picture.pixel(10, 10), picture.pixel(300, 200));
    const QString folder = QStringLiteral(FWK_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/welcome.png")));
    // On the screen the same: the picture covers the window, the version white over it.
    welcome.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&welcome));
    const QImage shown = welcome.screen()->grabWindow(welcome.winId()).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(shown.save(folder + QStringLiteral("/welcome_shown.png")));
}

// The picture drawn on its own thread while the program starts is the one the window shows, pixel for pixel; a name
// changed meanwhile has it drawn again.
TEST(WelcomeWindow, ThePictureDrawnBesideTheStartIsTheOneDrawnAtOnce)
{
    struct Cleanup {
        QString Name = ProgDisplayName;
        ~Cleanup()
        {
            ForgetWelcomePicture();
            ClearResources();
            ProgDisplayName = Name;
        }
    } cleanup;
    const QSize size(600, 424);
    for (const QString& name : {QString(), QStringLiteral("Festwerk"), QStringLiteral("Kartenwerkstatt")}) {
        ProgDisplayName = name;
        const QImage atOnce = TFrmWillkommen::WelcomePicture(size);
        PrepareWelcomePicture();
        RegisterProgramResources();
        TFrmWillkommen welcome;
        welcome.ShowCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&welcome));
        const QImage shown = welcome.grab().toImage().convertToFormat(atOnce.format());
        EXPECT_EQ(FindResource(WelcomePictureResID), atOnce) << name.toStdString();
        // Inside the frame and away from the version, the window shows the picture unchanged.
        EXPECT_EQ(shown.copy(1, 1, 300, 300), atOnce.copy(1, 1, 300, 300)) << name.toStdString();
        ClearResources();
    }
    // Prepared under one name, shown under another: the picture shows the name of the moment it is shown.
    ProgDisplayName.clear();
    PrepareWelcomePicture();
    RegisterProgramResources();
    ProgDisplayName = QStringLiteral("Kartenwerkstatt");
    const QImage renamed = FindResource(WelcomePictureResID);
    EXPECT_EQ(renamed, TFrmWillkommen::WelcomePicture(size, QStringLiteral("Kartenwerkstatt")));
    EXPECT_NE(renamed, TFrmWillkommen::WelcomePicture(size, QStringLiteral("Festwerk")));
    const QString folder = QStringLiteral(FWK_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(renamed.save(folder + QStringLiteral("/welcome_renamed.png")));
}

// Drawn in parts (the sky filled by rows, the cards, then the name on a thread whose font is already warm), the
// picture is the one drawn at once, pixel for pixel, whatever its size.
TEST(WelcomeWindow, ThePictureDrawnInPartsIsTheOneDrawnAtOnce)
{
    const QString name = QStringLiteral("Kartenwerkstatt");
    for (const QSize& size : {QSize(600, 424), QSize(333, 517), QSize(40, 96), QSize(600, 1)}) {
        const QImage atOnce = TFrmWillkommen::WelcomePicture(size, name);
        TFrmWillkommen::WarmWelcomeName(size, name);
        QImage parts(size, QImage::Format_ARGB32_Premultiplied);
        ASSERT_TRUE(TFrmWillkommen::PaintWelcomeSky(parts));
        {
            QPainter p(&parts);
            p.setRenderHint(QPainter::Antialiasing);
            TFrmWillkommen::PaintWelcomeCards(p);
        }
        QPainter p(&parts);
        p.setRenderHint(QPainter::Antialiasing);
        TFrmWillkommen::PaintWelcomeName(p, size, name);
        p.end();
        EXPECT_EQ(parts, atOnce) << size.width() << "x" << size.height();
    }
}

// The ids of the process's threads now. Other parts of the program start and end threads of their own meanwhile, so
// a test names the threads it looks at rather than counting them all.
QSet<int> processThreads()
{
    QSet<int> ids;
    for (const QString& id : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.insert(id.toInt());
    return ids;
}

// A window's first paint hands its large fills to the global pool in slices. Once the welcome picture is drawn, the
// pool's threads are there: as many tasks as the pool runs at once find a thread each without one being started.
TEST(WelcomeWindow, ThePoolsThreadsAreStartedBesideTheStart)
{
    // Threads the pool keeps for work of its own (a paint lane) stay counted as active.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int kept = pool->activeThreadCount();
    PrepareWelcomePicture();
    RegisterProgramResources();
    EXPECT_FALSE(FindResource(WelcomePictureResID).isNull());
    ForgetWelcomePicture();
    ClearResources();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pool->activeThreadCount() <= kept; }, 5000));
    const QSet<int> threads = processThreads();

    struct TGate {
        std::mutex Lock;
        std::condition_variable Changed;
        int Arrived = 0;
        QSet<int> Threads; // the threads the tasks ran on
        bool Open = false;
    };
    auto gate = std::make_shared<TGate>();
    const int tasks = pool->maxThreadCount() - kept;
    for (int i = 0; i < tasks; ++i)
        pool->start([gate] {
            std::unique_lock lock(gate->Lock);
            ++gate->Arrived;
            gate->Threads.insert(int(::gettid()));
            gate->Changed.notify_all();
            gate->Changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->Open; });
        });
    {
        std::unique_lock lock(gate->Lock);
        EXPECT_TRUE(gate->Changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->Arrived == tasks; }));
    }
    {
        std::lock_guard lock(gate->Lock);
        EXPECT_EQ(gate->Threads.size(), tasks);
        const QSet<int> started = QSet<int>(gate->Threads).subtract(threads);
        EXPECT_TRUE(started.isEmpty()) << started.size() << " of the pool's threads were started for the tasks";
        gate->Open = true;
    }
    gate->Changed.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pool->activeThreadCount() <= kept; }, 5000));
}

} // namespace
} // namespace apptest
