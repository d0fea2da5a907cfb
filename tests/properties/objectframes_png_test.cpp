// Pictures of the form, line, graphic and object frames for a look by eye (build/test-output/properties/).
#include "tests/properties/objectframes_fixtures.h"

#include "fields/objekt/feldobjekt.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/fraobjgrafik.h"
#include "properties/frames/fraobjlinie.h"
#include "properties/frames/frashapeparams.h"
#include "widgets/datacombobox.h"

#include <QFileInfo>
#include <QPainter>
#include <QStackedWidget>

namespace {

using namespace panelstest;

// Draws frames into PNG files for a person to judge; no pixel is compared. The form, line and
// graphic frames are reached by showing a field in the panel first, while the last three are
// created directly on the stack. Only the form pages have an assertion that their file was
// written.
TEST_F(ObjectPanelTest, PicturesOfTheFormPagesAndTheOtherObjectFrames)
{
    // Round rectangle and hexagon share the page TSSimply; both are drawn because the hexagon
    // shows the old-form panel on it.
    const std::pair<TFormTyp, const char*> pages[] = {
        {ftRoundRect, "form-simply"},      {ftSechseckH, "form-sechseck"}, {ftSternAbger, "form-polygon"},
        {ftKreuz1, "form-kreuz"},          {ftTrapez, "form-parallel"},    {ftErhTafel, "form-rahmen"},
        {ftDiagStreifen, "form-streifen"}, {ftKissen, "form-kissen"},
    };
    for (const auto& [typ, name] : pages) {
        show(form(typ));
        QWidget* f = frame(QStringLiteral("TFraObjForm"));
        ASSERT_NE(f, nullptr);
        savePicture(f, QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_TRUE(QFileInfo::exists(
            fwktest::outputPath(QStringLiteral("properties/") + QString::fromLatin1(name) + QStringLiteral(".png"))));
    }
    TFeldLinie* feld = line(true);
    feld->SetMusterType(mtRaute);
    show(feld);
    auto* lineFrame = static_cast<TFraObjLinie*>(frame(QStringLiteral("TFraObjLinie")));
    savePicture(lineFrame, QStringLiteral("line-frame.png"));
    // The samples as the open list shows them.
    QImage samples(160, 7 * 24, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the gaps would show garbage without this.
    samples.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&samples);
        for (int i = 0; i < 7; ++i)
            lineFrame->DrawSample(painter, QRect(0, i * 24, 160, 22), i, i == 3);
    }
    fwktest::savePng(samples, QStringLiteral("properties/line-samples.png"));
    show(graphic());
    savePicture(frame(QStringLiteral("TFraObjGrafik")), QStringLiteral("graphic-frame.png"));

    TFraObjObjekt objekt;
    TFeldObjekt objektFeld(bereich(0), &window, 0, 0);
    objekt.SetInfos(&objektFeld);
    savePicture(&objekt, QStringLiteral("ole-frame.png"));
    TFraBuchtung buchtung;
    // No panel lays this frame out, so it gets a fixed width and the height it asks for.
    buchtung.resize(380, buchtung.sizeHint().height());
    savePicture(&buchtung, QStringLiteral("bulge-frame.png"));
    TFraRundungen rundungen;
    rundungen.resize(380, rundungen.sizeHint().height());
    savePicture(&rundungen, QStringLiteral("rounding-frame.png"));
}

} // namespace
