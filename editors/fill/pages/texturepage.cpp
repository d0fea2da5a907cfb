// The page "Bitmaps": a picture file as a tile, tinted by hue, saturation and brightness, scaled, turned and shifted.
#include "drawing/images/imagecodecs.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/imagesource/imagesourceservices.h"
#include "fills/patterns/patterntexture.h"
#include "foundation/colornames.h"
#include "foundation/errors.h"
#include "foundation/services.h"
#include "foundation/zentral.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorctrls.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace patternpages;

namespace {

// Where the last texture was chosen; the next choice starts there.
QString& lastTextureFolder()
{
    // The static lives until the program ends and is handed out by reference, so what
    // BtnTextLoadBitmapClick assigns to it is still there at the next click. It starts empty, and
    // that handler then puts FillPatternFolder in its place.
    static QString folder;
    return folder;
}

// Decides by decoding the content, not by the file name's ending. The decoded picture is thrown
// away: the answer is needed before the texture is touched, and SetTextureFile later gets just the
// name.
bool isPicture(const QString& FileName)
{
    QFile file(FileName);
    // A file that cannot be opened counts as no picture, so the caller shows the same message for
    // both cases.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // DecodeImage reports unreadable data by throwing. Exceptions of the type Exception become a
    // plain "no" here; others pass through to the caller.
    try {
        DecodeImage(file.readAll());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Create builds the controls and ties them to the pattern, Load copies the pattern's values into
// them, and the private handlers serve the buttons and the picture box. The page keeps no values
// of its own: they are read from and written to the pattern the dialog hands out.
class TTexturePage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Must be set before texture() runs, and the click and paint handlers below go through it.
        // Create therefore has to come before Load, which also needs the controls to exist.
        FDlg = &Dlg;
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left, 1);

        CPTextFaerben = new TOrvCheckPanel(Sheet);
        CPTextFaerben->setObjectName(QStringLiteral("CPTextFaerben"));
        CPTextFaerben->SetCaption(QStringLiteral("Kachel einfärben:"));
        CPTextFaerben->SetChecked(true);
        auto* tint = new QGridLayout(CPTextFaerben);
        tint->setContentsMargins(8, 26, 8, 6);
        tint->setVerticalSpacing(2);
        auto slider = [&](const char* name, TColorSliderType type) {
            auto* s = new TColorSlider(CPTextFaerben);
            s->setObjectName(QString::fromLatin1(name));
            s->SetSliderType(type);
            s->setFixedHeight(22);
            s->setMinimumWidth(140);
            return s;
        };
        CSTextHue = slider("CSTextHue", cstHue);
        CSTextSat = slider("CSTextSat", cstSaturation);
        CSTextBri = slider("CSTextBri", cstBrightness);
        IITextHue = MakeIntInput(CPTextFaerben, "IITextHue", 0, 360);
        IITextSat = MakeIntInput(CPTextFaerben, "IITextSat", 0, 100);
        // Brightness runs to 200, twice the top of saturation. That is why the code below caps it
        // at 100 wherever it becomes part of a colour.
        IITextBri = MakeIntInput(CPTextFaerben, "IITextBri", 0, 200);
        // Keeps caption, slider and input of a row together, so that a further row needs one more
        // entry here and no layout code.
        const std::tuple<QString, TColorSlider*, TIntInput*> rows[] = {
            {QStringLiteral("Farbton:"), CSTextHue, IITextHue},
            {QStringLiteral("Sättigung:"), CSTextSat, IITextSat},
            {QStringLiteral("Helligkeit:"), CSTextBri, IITextBri}};
        int row = 0;
        for (const auto& [caption, s, input] : rows) {
            tint->addWidget(new QLabel(caption, CPTextFaerben), row, 0);
            tint->addWidget(s, row, 1);
            tint->addWidget(input, row, 2);
            ++row;
        }
        // The loop leaves row at 3, the first free line below the three value rows, so the button
        // moves down by itself when the table grows.
        BtnTextColorReset = new QPushButton(QStringLiteral("Zurücksetzen"), CPTextFaerben);
        BtnTextColorReset->setObjectName(QStringLiteral("BtnTextColorReset"));
        tint->addWidget(BtnTextColorReset, row, 2);
        left->addWidget(CPTextFaerben);

        GBTextTile = MakeGroup(Sheet, "GBTextTile", QStringLiteral(" Füllmuster: "));
        // The cast is unchecked and relies on MakeGroup having given the box a grid layout. The
        // same holds for the picture group further down.
        auto* tile = static_cast<QGridLayout*>(GBTextTile->layout());
        // The size is entered in percent, while the pattern stores a factor: 25 to 300 here stands
        // for 0.25 to 3 there.
        IITextTileSize = MakeIntInput(GBTextTile, "IITextTileSize", 25, 300);
        IITextAngle = MakeIntInput(GBTextTile, "IITextAngle", -180, 180);
        FITextOffsetX = MakeFloatInput(GBTextTile, "FITextOffsetX", -200, 200);
        FITextOffsetY = MakeFloatInput(GBTextTile, "FITextOffsetY", -200, 200);
        AddRow(tile, 0, QStringLiteral("Kachelgröße:"), IITextTileSize);
        tile->addWidget(new QLabel(QStringLiteral("%"), GBTextTile), 0, 2);
        AddRow(tile, 1, QStringLiteral("Drehung:"), IITextAngle);
        AddRow(tile, 2, QStringLiteral("Horz. Offset:"), FITextOffsetX);
        AddRow(tile, 3, QStringLiteral("Vert. Offset:"), FITextOffsetY);
        CBTextFlipX = MakeCheck(GBTextTile, "CBTextFlipX", QStringLiteral("horizontal"));
        CBTextFlipY = MakeCheck(GBTextTile, "CBTextFlipY", QStringLiteral("vertikal"));
        tile->addWidget(new QLabel(QStringLiteral("Spiegeln: "), GBTextTile), 0, 3);
        tile->addWidget(CBTextFlipX, 1, 3);
        tile->addWidget(CBTextFlipY, 2, 3);
        BtnTextTileReset = new QPushButton(QStringLiteral("Zurücksetzen"), GBTextTile);
        BtnTextTileReset->setObjectName(QStringLiteral("BtnTextTileReset"));
        tile->addWidget(BtnTextTileReset, 3, 3);
        left->addWidget(GBTextTile);
        left->addStretch();

        auto* right = new QVBoxLayout();
        columns->addLayout(right);
        GBTextBitmapOrg = MakeGroup(Sheet, "GBTextBitmapOrg", QStringLiteral(" Original Bitmap / Kachel: "));
        auto* original = static_cast<QGridLayout*>(GBTextBitmapOrg->layout());
        PBTextBitmapOrg = new TPaintBox(GBTextBitmapOrg);
        PBTextBitmapOrg->setObjectName(QStringLiteral("PBTextBitmapOrg"));
        PBTextBitmapOrg->setFixedSize(140, 120);
        // The lambda holds a pointer to the page, so the page object has to outlive the paint box.
        PBTextBitmapOrg->OnPaint = [this](QPainter& Canvas) { PBTextBitmapOrgPaint(Canvas); };
        original->addWidget(PBTextBitmapOrg, 0, 0, 1, 3);
        TxtTextOrgBreite = new QLabel(GBTextBitmapOrg);
        TxtTextOrgBreite->setObjectName(QStringLiteral("TxtTextOrgBreite"));
        TxtTextOrgHoehe = new QLabel(GBTextBitmapOrg);
        TxtTextOrgHoehe->setObjectName(QStringLiteral("TxtTextOrgHoehe"));
        AddRow(original, 1, QStringLiteral("Breite:"), TxtTextOrgBreite);
        original->addWidget(new QLabel(QStringLiteral("Px"), GBTextBitmapOrg), 1, 2);
        AddRow(original, 2, QStringLiteral("Höhe:"), TxtTextOrgHoehe);
        original->addWidget(new QLabel(QStringLiteral("Px"), GBTextBitmapOrg), 2, 2);
        right->addWidget(GBTextBitmapOrg);
        BtnTextLoadBitmap = new QPushButton(QStringLiteral("Bitmap laden ..."), Sheet);
        BtnTextLoadBitmap->setObjectName(QStringLiteral("BtnTextLoadBitmap"));
        // Without image services there is nothing to choose a file with. Load asks again, so the
        // button follows when the services turn up or go away after the page was built.
        BtnTextLoadBitmap->setEnabled(ImageSourceServices() != nullptr);
        right->addWidget(BtnTextLoadBitmap);
        right->addStretch();

        // Asks the dialog at every call instead of keeping the pointer, so the handlers reach the
        // pattern the dialog holds at that moment and not the one from the time of Create.
        auto t = [&Dlg] { return Dlg.PatternTexture(); };
        CPTextFaerben->OnChecked = [this, &Dlg, t](QObject*) {
            Edit(Dlg, [&] { t()->SetTextFaerben(CPTextFaerben->Checked()); });
        };
        // A typed hue goes to the three sliders, since each of them holds a whole colour made of
        // hue, saturation and brightness, not just its own part. SetTextHue gets the value without
        // a cast to uint8_t, as 360 would not fit.
        OnValue(IITextHue, Dlg, [this, t](int v) {
            t()->SetTextHue(v);
            for (TColorSlider* s : {CSTextHue, CSTextSat, CSTextBri})
                s->SetHue(v);
        });
        // The hue slider is left out: it takes up a new saturation at the next ShowTint. The cast
        // loses nothing, because the input ends at 100.
        OnValue(IITextSat, Dlg, [this, t](int v) {
            t()->SetTextSat(uint8_t(v));
            CSTextSat->SetSaturation(v);
            CSTextBri->SetSaturation(v);
        });
        // With 150 typed, the pattern and the brightness slider get 150 and the saturation slider
        // gets 100. The input's top of 200 still fits into uint8_t.
        OnValue(IITextBri, Dlg, [this, t](int v) {
            t()->SetTextBri(uint8_t(v));
            CSTextBri->SetValue(v);
            // Past 100 only the brightness slider goes on; the colour stays at full brightness.
            CSTextSat->SetValue(std::min(v, 100));
        });
        // The way back from slider to number. The moved slider is not set again; its input and the
        // other two sliders follow it.
        CSTextHue->OnColorChanged = [this, &Dlg, t](TColorControl*) {
            Edit(Dlg, [&] {
                t()->SetTextHue(CSTextHue->Hue());
                IITextHue->SetValue(CSTextHue->Hue());
                CSTextSat->SetHue(CSTextHue->Hue());
                CSTextBri->SetHue(CSTextHue->Hue());
            });
        };
        CSTextSat->OnColorChanged = [this, &Dlg, t](TColorControl*) {
            Edit(Dlg, [&] {
                t()->SetTextSat(CSTextSat->Saturation());
                IITextSat->SetValue(CSTextSat->Saturation());
                CSTextBri->SetSaturation(CSTextSat->Saturation());
            });
        };
        CSTextBri->OnColorChanged = [this, &Dlg, t](TColorControl*) {
            Edit(Dlg, [&] {
                t()->SetTextBri(CSTextBri->Value());
                IITextBri->SetValue(CSTextBri->Value());
                // The explicit int settles the type of the comparison, whatever integer type
                // Value() returns.
                CSTextSat->SetValue(std::min<int>(CSTextBri->Value(), 100));
            });
        };
        QObject::connect(BtnTextColorReset, &QPushButton::clicked, Sheet, [this] { BtnTextColorResetClick(); });

        // Percent to factor: 150 becomes 1.5. Load turns it back by multiplying by 100, so the two
        // places must keep the same scale.
        OnValue(IITextTileSize, Dlg, [t](int v) { t()->SetTileSize(float(v / 100.0)); });
        OnValue(IITextAngle, Dlg, [t](int v) { t()->SetAngle(float(v)); });
        // The pattern stores ten times the number shown: 12.5 in the input becomes 125. Load
        // divides by 10 again.
        OnValue(FITextOffsetX, Dlg, [t](double v) { t()->SetOffsetX(float(v * 10)); });
        OnValue(FITextOffsetY, Dlg, [t](double v) { t()->SetOffsetY(float(v * 10)); });
        // Qt emits toggled for setChecked as well, though just when the state really changes. Load
        // and the tile reset therefore pass through this handler too.
        QObject::connect(CBTextFlipX, &QCheckBox::toggled, Sheet,
                         [&Dlg, t](bool on) { Edit(Dlg, [&] { t()->SetTileFlipX(on); }); });
        QObject::connect(CBTextFlipY, &QCheckBox::toggled, Sheet,
                         [&Dlg, t](bool on) { Edit(Dlg, [&] { t()->SetTileFlipY(on); }); });
        QObject::connect(BtnTextTileReset, &QPushButton::clicked, Sheet, [this] { BtnTextTileResetClick(); });
        QObject::connect(BtnTextLoadBitmap, &QPushButton::clicked, Sheet, [this] { BtnTextLoadBitmapClick(); });
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // Without a texture pattern the controls keep what they show. The check has to stand
        // first, as the lines below read from the pattern.
        const TPatternTexture* t = Dlg.PatternTexture();
        if (!t)
            return;
        ShowPictureSize(*t);
        // Rounding matters because the factor is a fraction kept in binary: a product just below
        // 57 would be cut to 56 without it. The angle is likewise shown to the nearest whole
        // number.
        IITextTileSize->SetValue(int(std::lround(t->TileSize() * 100)));
        IITextAngle->SetValue(int(std::lround(t->Angle())));
        FITextOffsetX->SetValue(t->OffsetX() / 10.0);
        FITextOffsetY->SetValue(t->OffsetY() / 10.0);
        CBTextFlipX->setChecked(t->TileFlipX());
        CBTextFlipY->setChecked(t->TileFlipY());
        CPTextFaerben->SetChecked(t->TextFaerben());
        // Goes through ShowTint rather than setting the three inputs, so that sliders and numbers
        // agree and brightness above 100 is treated in one place.
        ShowTint(t->TextHue(), t->TextSat(), t->TextBri());
        BtnTextLoadBitmap->setEnabled(ImageSourceServices() != nullptr);
        // The paint box draws from the pattern, so it has to be told that a different picture may
        // be behind it now.
        PBTextBitmapOrg->update();
    }

private:
    TPatternTexture* texture() const { return FDlg->PatternTexture(); }

    void ShowPictureSize(const TPatternTexture& Texture)
    {
        // The picture may be absent. The labels are then emptied, so that the size of an earlier
        // picture does not stay on view.
        const auto& picture = Texture.BmpTextureOrg();
        TxtTextOrgBreite->setText(picture ? QString::number(picture->Image.width()) : QString());
        TxtTextOrgHoehe->setText(picture ? QString::number(picture->Image.height()) : QString());
    }

    // The sliders in the colour of the tint, brightness capped at 100; the brightness slider and the inputs show
    // the values themselves.
    void ShowTint(int Hue, int Saturation, int Brightness)
    {
        // The colour is made with brightness capped, so 160 is turned into a colour as 100. Hue
        // stays an int because values above 255 occur.
        const TARGB colour = HSVToGPColor(Hue, uint8_t(Saturation), uint8_t(std::min(Brightness, 100)));
        for (TColorSlider* s : {CSTextHue, CSTextSat, CSTextBri}) {
            // The colour must come first: set after the exact values, it would replace them by
            // rounded ones.
            s->SetGPColor(colour);
            // The colour alone would round hue and saturation; the sliders keep the values themselves.
            s->SetHue(Hue);
            s->SetSaturation(Saturation);
            s->SetValue(std::min(Brightness, 100));
        }
        // Has to follow the loop, which left this slider at no more than 100. For a brightness of
        // 160 the loop sets 100 and this line raises it to 160.
        CSTextBri->SetValue(Brightness);
        IITextHue->SetValue(Hue);
        IITextSat->SetValue(Saturation);
        IITextBri->SetValue(Brightness);
    }

    void BtnTextColorResetClick()
    {
        // The pattern is written directly and the controls follow in ShowTint. The three numbers
        // stand in both places and must be changed together. Whether tinting is switched on is
        // left as it is.
        texture()->SetTextHue(180);
        texture()->SetTextSat(50);
        texture()->SetTextBri(100);
        // The inputs' own handlers write the same values again.
        ShowTint(180, 50, 100);
        FDlg->RepaintPreview();
    }

    void BtnTextTileResetClick()
    {
        // Factor 1 here and 100 percent in the input below are the same size. The defaults are
        // given once in the pattern's scale and once in the controls' scale.
        texture()->SetTileSize(1);
        texture()->SetOffsetX(0);
        texture()->SetOffsetY(0);
        texture()->SetAngle(0);
        texture()->SetTileFlipX(false);
        texture()->SetTileFlipY(false);
        IITextTileSize->SetValue(100);
        IITextAngle->SetValue(0);
        FITextOffsetX->SetValue(0);
        FITextOffsetY->SetValue(0);
        CBTextFlipX->setChecked(false);
        CBTextFlipY->setChecked(false);
        // Asks for the preview once after the last change, whether or not the controls had
        // anything to change.
        FDlg->RepaintPreview();
    }

    void BtnTextLoadBitmapClick()
    {
        TImageSourceServices* services = ImageSourceServices();
        if (!services)
            return;
        // A reference, not a copy: the starting folder set in the next lines stays remembered even
        // when the user then cancels the choice.
        QString& folder = lastTextureFolder();
        if (folder.isEmpty())
            folder = FillPatternFolder;
        QString fileName;
        // A false result ends the handler before the texture is touched, so cancelling changes
        // nothing but the remembered folder.
        if (!services->ChoosePictureFile(folder, FillPatternFolder, QStringLiteral("Neues Bitmap auswählen:"),
                                         fileName))
            return;
        // A file that is no picture leaves the texture as it was.
        if (!isPicture(fileName)) {
            // The message service is optional. Without it the file is still refused, just without
            // a word to the user. The text names the file without its path.
            if (TUserMessageService* messages = UserMessageService())
                messages->ShowError(
                    QStringLiteral("Die Datei \"%1\" enthält kein lesbares Bild.").arg(QFileInfo(fileName).fileName()));
            return;
        }
        // The texture has to take the file before the size is shown, because ShowPictureSize reads
        // width and height from the texture's own picture. The small box and the preview are
        // separate and need a repaint each.
        texture()->SetTextureFile(fileName);
        ShowPictureSize(*texture());
        PBTextBitmapOrg->update();
        FDlg->RepaintPreview();
    }

    // The picture as large as it fits, centred, in its own proportions.
    void PBTextBitmapOrgPaint(QPainter& Canvas)
    {
        const TPatternTexture* t = texture();
        // The order of the tests matters: pattern, picture and image are checked from the outside
        // in, so that none is reached through a missing one. In these cases the box is left
        // without a picture.
        if (!t || !t->BmpTextureOrg() || t->BmpTextureOrg()->Image.isNull())
            return;
        const QImage& image = t->BmpTextureOrg()->Image;
        // A picture of 400 by 200 in the box of 140 by 120 becomes 140 by 70 and starts 25 pixels
        // from the top. Small pictures are enlarged: 10 by 10 becomes 120 by 120, with 10 pixels
        // free at the left.
        const QSize fitted = image.size().scaled(PBTextBitmapOrg->size(), Qt::KeepAspectRatio);
        const QRect target(
            QPoint((PBTextBitmapOrg->width() - fitted.width()) / 2, (PBTextBitmapOrg->height() - fitted.height()) / 2),
            fitted);
        // Blends neighbouring pixels while scaling; without it Qt picks single pixels, and a
        // reduced picture looks ragged.
        Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        Canvas.drawImage(target, image);
    }

    // Borrowed from Create and not deleted here. The widget pointers below are null until Create
    // and belong to their Qt parents, which delete them.
    TDlgFuellung* FDlg = nullptr;
    TOrvCheckPanel* CPTextFaerben = nullptr;
    TColorSlider* CSTextHue = nullptr;
    TColorSlider* CSTextSat = nullptr;
    TColorSlider* CSTextBri = nullptr;
    TIntInput* IITextHue = nullptr;
    TIntInput* IITextSat = nullptr;
    TIntInput* IITextBri = nullptr;
    QPushButton* BtnTextColorReset = nullptr;
    TOrvGroupBox* GBTextBitmapOrg = nullptr;
    TPaintBox* PBTextBitmapOrg = nullptr;
    QLabel* TxtTextOrgBreite = nullptr;
    QLabel* TxtTextOrgHoehe = nullptr;
    QPushButton* BtnTextLoadBitmap = nullptr;
    TOrvGroupBox* GBTextTile = nullptr;
    TIntInput* IITextTileSize = nullptr;
    TIntInput* IITextAngle = nullptr;
    TFloatInput* FITextOffsetX = nullptr;
    TFloatInput* FITextOffsetY = nullptr;
    TMyCheckBox* CBTextFlipX = nullptr;
    TMyCheckBox* CBTextFlipY = nullptr;
    QPushButton* BtnTextTileReset = nullptr;
};

} // namespace

void InstallTexturePage()
{
    // Hands the page over to the hook's holder, still without widgets; these come when Create is
    // called with a sheet.
    SetPatternSheetHook(ptTexturen, std::make_unique<TTexturePage>());
}
