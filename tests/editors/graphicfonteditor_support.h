// Helpers of the graphic-font editor tests: picture files, a runner that answers questions and file dialogs, and
// mouse events with held buttons.
#pragma once

#include "tests/common/test_support.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <deque>
#include <functional>

namespace gfeditortest {

// A w × h PNG of one colour (with a dark frame) written into Folder; returns its path.
inline QString writePicture(const QString& Folder, const QString& Name, QColor Color, int w = 60, int h = 80)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Color);
    QPainter painter(&image);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.end();
    const QString path = QDir(Folder).filePath(Name);
    image.save(path, "PNG");
    return path;
}

inline QByteArray fileBytes(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray pngBytes(QColor Color, int w = 60, int h = 80)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers message dialogs from a queue (the last answer repeats) and records their title and text; file dialogs go
// to OnFile, any other dialog to OnOther.
struct TEditorRunner : TModalRunner {
    std::deque<int> Answers{mrYes};
    QStringList Questions;
    std::function<int(QFileDialog*)> OnFile;
    std::function<int(QDialog*)> OnOther;
    int FileDialogs = 0;
    // Questions show in their own window, for the test to answer there.
    bool ShowQuestions = false;

    TEditorRunner() { SetModalRunner(this); }
    ~TEditorRunner() override { SetModalRunner(nullptr); }

    int RunModal(QDialog* Dialog) override
    {
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            Questions << window->windowTitle() + QLatin1Char('|') + window->Dialog()->Text();
            if (ShowQuestions)
                return window->exec();
            const int answer = Answers.front();
            if (Answers.size() > 1)
                Answers.pop_front();
            return answer;
        }
        if (auto* files = qobject_cast<QFileDialog*>(Dialog)) {
            ++FileDialogs;
            return OnFile ? OnFile(files) : int(QDialog::Rejected);
        }
        if (!OnOther)
            return mrCancel;
        Dialog->show();
        QApplication::processEvents();
        const int result = OnOther(Dialog);
        Dialog->hide();
        return result;
    }
};

// Fills the file dialog's name field as a user types it and accepts.
inline int typeFileName(QFileDialog* Dialog, const QString& Folder, const QString& Text)
{
    Dialog->setDirectory(Folder);
    auto* edit = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit)
        edit->setText(Text);
    return QDialog::Accepted;
}

inline void sendMouse(QWidget* Widget, QEvent::Type Type, QPoint Pos, Qt::MouseButton Button, Qt::MouseButtons Buttons)
{
    QMouseEvent event(Type, QPointF(Pos), QPointF(Widget->mapToGlobal(Pos)), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Widget, &event);
}

// Processes events until Done holds or the time runs out.
inline bool waitFor(const std::function<bool()>& Done, int Ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > Ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline void savePng(QWidget& Widget, const QString& Name)
{
    const QString path = fwktest::outputPath(QStringLiteral("editors/") + Name);
    QDir().mkpath(QFileInfo(path).path());
    Widget.grab().save(path, "PNG");
}

} // namespace gfeditortest
