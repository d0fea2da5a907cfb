// Binds one outline set to one edit box: the box's pointer events, work layer and zoom reach the set's
// editor, and the box's object layer shows the outline.
#pragma once

#include <QObject>
#include <QPointer>

class QPainter;
class TGPEditBox;
class TGPExtPolygons;

// The outline holds the box's unzoomed units while it is edited and outlives the host.
class TOutlineEditHost : public QObject {
public:
    TOutlineEditHost(TGPEditBox* box, TGPExtPolygons* outline, QObject* parent = nullptr);
    ~TOutlineEditHost() override;

    TGPEditBox* Box() const { return FBox; }
    TGPExtPolygons* Outline() const { return FOutline; }

private:
    void paintObjects(QPainter& canvas, float scale);
    void paintWork(QPainter& canvas, float scale);

    QPointer<TGPEditBox> FBox;
    TGPExtPolygons* FOutline;
};
