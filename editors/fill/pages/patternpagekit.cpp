// The controls the pattern pages share.
#include "editors/fill/pages/patternpagekit.h"

#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternrepeat.h"
#include "widgets/buttoncontrols.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace patternpages {

void Edit(TDlgFuellung& Dlg, const std::function<void()>& Write)
{
    // The loaders set values and bounds that may fire; what they show is what the pattern holds already.
    if (Dlg.Updating())
        return;
    Write();
    Dlg.RepaintPreview();
}

TOrvGroupBox* MakeGroup(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* group = new TOrvGroupBox(Parent);
    group->setObjectName(QString::fromLatin1(Name));
    group->setTitle(Caption);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setVerticalSpacing(1);
    return group;
}

void AddRow(QGridLayout* Grid, int Row, const QString& Caption, QWidget* Control)
{
    Grid->addWidget(new QLabel(Caption, Grid->parentWidget()), Row, 0);
    Grid->addWidget(Control, Row, 1);
}

TFloatInput* MakeFloatInput(QWidget* Parent, const char* Name, double Min, double Max)
{
    auto* input = new TFloatInput(Parent);
    input->setObjectName(QString::fromLatin1(Name));
    input->SetPrecision(1);
    input->SetIncrement(1);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetAutoRange(true);
    input->setFixedSize(80, 22);
    return input;
}

TIntInput* MakeIntInput(QWidget* Parent, const char* Name, int Min, int Max)
{
    auto* input = new TIntInput(Parent);
    input->setObjectName(QString::fromLatin1(Name));
    input->SetIncrement(1);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetAutoRange(true);
    input->setFixedSize(80, 22);
    return input;
}

void OnValue(TFloatInput* Input, TDlgFuellung& Dlg, const std::function<void(double)>& Write)
{
    Input->OnChangeValue = [Input, &Dlg, Write](QObject*) { Edit(Dlg, [&] { Write(Input->Value()); }); };
}

void OnValue(TIntInput* Input, TDlgFuellung& Dlg, const std::function<void(int)>& Write)
{
    Input->OnChangeValue = [Input, &Dlg, Write](QObject*) { Edit(Dlg, [&] { Write(Input->Value()); }); };
}

TDistributionGroup::TDistributionGroup(TDlgFuellung& Dlg, QWidget* Parent, const QString& Prefix,
                                       const QString& DistanceCaption, std::function<TPatternRepeat*()> Pattern)
{
    Group = MakeGroup(Parent, "GBVerteilung", QStringLiteral(" Verteilung: "));
    Group->setObjectName(QStringLiteral("GB%1Verteilung").arg(Prefix));
    auto* grid = static_cast<QGridLayout*>(Group->layout());
    auto input = [&](const char* field) {
        const QByteArray name = QStringLiteral("FI%1%2").arg(Prefix, QLatin1String(field)).toLatin1();
        return MakeFloatInput(Group, name.constData(), -100, 100);
    };
    OffsetX = input("OffsetX");
    OffsetY = input("OffsetY");
    DeltaX = input("DeltaX");
    DeltaY = input("DeltaY");
    grid->addWidget(new QLabel(QStringLiteral("horz.:"), Group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("vert.:"), Group), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Offset:"), Group), 1, 0);
    grid->addWidget(OffsetX, 1, 1);
    grid->addWidget(OffsetY, 1, 2);
    grid->addWidget(new QLabel(DistanceCaption, Group), 2, 0);
    grid->addWidget(DeltaX, 2, 1);
    grid->addWidget(DeltaY, 2, 2);
    Stagger = new TMyCheckBox(Group);
    Stagger->setObjectName(QStringLiteral("CB%1Stagger").arg(Prefix));
    Stagger->setText(QStringLiteral("Jede 2. Reihe und Spalte versetzt"));
    grid->addWidget(Stagger, 3, 0, 1, 3);

    OnValue(OffsetX, Dlg, [Pattern](double v) { Pattern()->SetOffsetX(float(v * 10)); });
    OnValue(OffsetY, Dlg, [Pattern](double v) { Pattern()->SetOffsetY(float(v * 10)); });
    OnValue(DeltaX, Dlg, [Pattern](double v) { Pattern()->SetDeltaX(float(v * 10)); });
    OnValue(DeltaY, Dlg, [Pattern](double v) { Pattern()->SetDeltaY(float(v * 10)); });
    QObject::connect(Stagger, &QCheckBox::toggled, Group,
                     [&Dlg, Pattern](bool on) { Edit(Dlg, [&] { Pattern()->SetStagger(on); }); });
}

void TDistributionGroup::Load(const TPatternRepeat& Pattern)
{
    OffsetX->SetValue(Pattern.OffsetX() / 10.0);
    OffsetY->SetValue(Pattern.OffsetY() / 10.0);
    DeltaX->SetValue(Pattern.DeltaX() / 10.0);
    DeltaY->SetValue(Pattern.DeltaY() / 10.0);
    Stagger->setChecked(Pattern.Stagger());
}

TExpandBox* MakeFillBox(TDlgFuellung& Dlg, QWidget* Parent, const char* Name, std::function<TPatternFill*()> Fill,
                        TFillBoxSetup Setup)
{
    auto* box = new TExpandBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setFixedHeight(24);
    box->setMinimumWidth(150);
    box->OnDraw = [Fill](QObject*, QPainter& Canvas, const TRect& Rect) {
        if (TPatternFill* fill = Fill())
            fill->DrawInfoBox(&Canvas, Rect);
    };
    box->OnOpen = [box, &Dlg, Fill, Setup](QObject*) {
        TPatternFill* fill = Fill();
        if (!fill)
            return;
        const TNotifyEvent changed = [box, &Dlg, Setup](QObject*) {
            if (Setup.OnChange)
                Setup.OnChange();
            Dlg.RepaintPreview();
            box->update();
        };
        if (!TFrmPatternFill::OpenFor(box, fill, changed, Setup.MultiColor, Setup.RandomColors, Setup.ExtColorText))
            return;
        if (!Setup.AfterOpen)
            return;
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        popup->SetChanging(true);
        try {
            Setup.AfterOpen();
        } catch (...) {
            popup->SetChanging(false);
            throw;
        }
        popup->SetChanging(false);
    };
    return box;
}

void ShowPopupCheck(TMyCheckBox* Box, const QString& Caption, bool Checked)
{
    Box->setText(Caption);
    Box->setChecked(Checked);
    // Enabled afresh: a box left disabled by another host's rule would stay so.
    Box->setEnabled(true);
    Box->show();
}

TFillBoxSetup CentreBlendSetup(const TCentreBlendAccess& Access)
{
    auto reverseRule = [Access] {
        const TPatternFill* fill = Access.Fill();
        TFrmPatternFill::Instance()->CheckBox2()->setEnabled(fill->FillType() == pftMultiColor &&
                                                             Access.BlendCenter() && !fill->RandomColors());
    };
    TFillBoxSetup setup;
    setup.AfterOpen = [Access, reverseRule] {
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        ShowPopupCheck(popup->CheckBox1(), QStringLiteral("von innen heraus"), Access.BlendCenter());
        popup->CheckBox1()->setEnabled(Access.Fill()->FillType() == pftMultiColor);
        ShowPopupCheck(popup->CheckBox2(), QStringLiteral("Reihenfolge drehen"), Access.BlendReverse());
        reverseRule();
    };
    setup.OnChange = [Access, reverseRule] {
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        Access.SetBlendCenter(popup->CheckBox1()->isChecked());
        Access.SetBlendReverse(popup->CheckBox2()->isChecked());
        reverseRule();
    };
    return setup;
}

TLineStyleBox* MakeOutlineBox(TDlgFuellung& Dlg, QWidget* Parent, const char* Name, std::function<TLineStyle*()> Line)
{
    auto* box = new TLineStyleBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    // The box lays its parts out for its own height; a layout must not squeeze it.
    box->setFixedHeight(box->height());
    box->setMinimumWidth(170);
    box->OnBtnClick = AskFillColor;
    box->OnChanged = [box, &Dlg, Line](QObject*) { Edit(Dlg, [&] { box->GetInfos(Line()); }); };
    return box;
}

} // namespace patternpages
