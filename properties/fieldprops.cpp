// The properties panel's group sets per field type and the reading and writing of their open states.
#include "properties/fieldprops.h"

#include "foundation/filer.h"
#include "foundation/zentral.h"

// --- TFieldPropGroup

TFieldPropGroup::TFieldPropGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass, bool Open)
    : FCaption(Caption), FImgIndex(ImgIndex), FFrameClass(FrameClass), FOpen(Open)
{
}

void TFieldPropGroup::Write(TWriter& Writer) const
{
    Writer.WriteBoolean(true);
    Writer.WriteString(FFrameClass);
    Writer.WriteBoolean(FOpen);
}

// --- TFieldPropGroups

TFieldPropGroup* TFieldPropGroups::AddGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass,
                                            bool Open)
{
    auto* group = new TFieldPropGroup(Caption, ImgIndex, FrameClass, Open);
    FGroups.Add(group);
    return group;
}

int TFieldPropGroups::IndexOfFrameClass(const QString& FrameClass) const
{
    for (int i = 0; i < FGroups.Count(); ++i)
        if (FGroups[i]->FrameClass() == FrameClass)
            return i;
    return -1;
}

void TFieldPropGroups::Write(TWriter& Writer) const
{
    for (int i = 0; i < FGroups.Count(); ++i)
        FGroups[i]->Write(Writer);
    Writer.WriteBoolean(false);
}

void TFieldPropGroups::Read(TReader& Reader)
{
    // Every pass consumes at least three values, so a damaged stream ends in a read error, not in a loop.
    while (Reader.ReadBoolean()) {
        const QString frameClass = Reader.ReadString();
        const bool open = Reader.ReadBoolean();
        const int index = IndexOfFrameClass(frameClass);
        if (index >= 0)
            FGroups[index]->SetOpen(open);
    }
}

// --- Shared groups

namespace propgroups {

void AddLageGroesse(TFieldPropGroups& Set, bool Open)
{
    Set.AddGroup(QStringLiteral("Lage + Größe"), 267, QStringLiteral("TFraLageGroesse"), Open);
    Set.AddGroup(QStringLiteral("Einrastpunkt"), 266, QStringLiteral("TFraEinrastpunkt"), Open);
}

void AddRahmenFuellung(TFieldPropGroups& Set, bool Open)
{
    Set.AddGroup(QStringLiteral("Rahmen + Füllung"), 269, QStringLiteral("TFraRahmenFuellung"), Open);
}

void AddSchatten(TFieldPropGroups& Set, const QString& Caption)
{
    Set.AddGroup(Caption, 274, QStringLiteral("TFraSchatten"), false);
}

void AddSchrift(TFieldPropGroups& Set)
{
    Set.AddGroup(QStringLiteral("Schrift"), 270, QStringLiteral("TFraSchrift"), false);
}

void AddTextInfos(TFieldPropGroups& Set)
{
    Set.AddGroup(QStringLiteral("Textformatierung"), 273, QStringLiteral("TFraTextInfos"), false);
}

void AddSchriftEffekte(TFieldPropGroups& Set)
{
    Set.AddGroup(QStringLiteral("Schrifteffekte"), 271, QStringLiteral("TFraSchriftEffekte"), false);
}

} // namespace propgroups

// --- TFieldProps

void TFieldProps::CreateGroups(QWidget* Owner)
{
    FOwner = Owner;
    EnsureGroupSets();
}

void TFieldProps::EnsureGroupSets()
{
    if (FGroupSetsMade)
        return;
    FGroupSetsMade = true;
    AddGroupSets();
}

void TFieldProps::AddGroupSets()
{
    using namespace propgroups;
    const QString objektschatten = QStringLiteral("Objektschatten");
    const QString formschatten = QStringLiteral("Formschatten");

    FPropGrp_Gruppe = std::make_unique<TFieldPropGroups>();
    AddLageGroesse(*FPropGrp_Gruppe, true);

    FPropGrp_Bild = std::make_unique<TFieldPropGroups>();
    FPropGrp_Bild->AddGroup(QStringLiteral("Bild / Bild-Vignette"), 400, QStringLiteral("TFraBild"), true);
    FPropGrp_Bild->AddGroup(QStringLiteral("Bildausrichtung"), 265, QStringLiteral("TFraBildAusrichtung"), true);
    AddSchatten(*FPropGrp_Bild, QStringLiteral("Bildschatten"));
    AddLageGroesse(*FPropGrp_Bild, false);

    FPropGrp_Flaeche = std::make_unique<TFieldPropGroups>();
    AddRahmenFuellung(*FPropGrp_Flaeche, true);
    AddSchatten(*FPropGrp_Flaeche, objektschatten);
    AddLageGroesse(*FPropGrp_Flaeche, false);

    FPropGrp_Form = std::make_unique<TFieldPropGroups>();
    FPropGrp_Form->AddGroup(QStringLiteral("Art der Form"), 5, QStringLiteral("TFraObjForm"), true);
    FPropGrp_Form->AddGroup(QStringLiteral("Text"), 399, QStringLiteral("TFraText"), true);
    AddTextInfos(*FPropGrp_Form);
    AddSchriftEffekte(*FPropGrp_Form);
    AddSchrift(*FPropGrp_Form);
    AddRahmenFuellung(*FPropGrp_Form, false);
    AddSchatten(*FPropGrp_Form, formschatten);
    AddLageGroesse(*FPropGrp_Form, false);

    FPropGrp_Linie = std::make_unique<TFieldPropGroups>();
    FPropGrp_Linie->AddGroup(QStringLiteral("Art + Muster der Linie"), 10, QStringLiteral("TFraObjLinie"), true);
    AddLageGroesse(*FPropGrp_Linie, false);

    FPropGrp_Grafik = std::make_unique<TFieldPropGroups>();
    FPropGrp_Grafik->AddGroup(QStringLiteral("Grafik"), 6, QStringLiteral("TFraObjGrafik"), true);
    AddRahmenFuellung(*FPropGrp_Grafik, false);
    AddSchatten(*FPropGrp_Grafik, objektschatten);
    AddLageGroesse(*FPropGrp_Grafik, false);

    // No field type shows it, but layouts carry it.
    FPropGrp_Objekt = std::make_unique<TFieldPropGroups>();

    FPropGrp_Rahmen = std::make_unique<TFieldPropGroups>();
    FPropGrp_Rahmen->AddGroup(QStringLiteral("Rahmen"), 14, QStringLiteral("TFraObjRahmen"), true);
    FPropGrp_Rahmen->AddGroup(QStringLiteral("Innere Füllung"), 269, QStringLiteral("TFraInnereFuellung"), false);
    AddLageGroesse(*FPropGrp_Rahmen, false);

    FPropGrp_MengenText = std::make_unique<TFieldPropGroups>();
    FPropGrp_MengenText->AddGroup(QStringLiteral("Text"), 399, QStringLiteral("TFraObjMengentext"), true);
    AddRahmenFuellung(*FPropGrp_MengenText, false);
    AddSchatten(*FPropGrp_MengenText, objektschatten);
    AddLageGroesse(*FPropGrp_MengenText, false);

    // Font, formatting and effects stand in another order than in the form set.
    FPropGrp_Shape = std::make_unique<TFieldPropGroups>();
    FPropGrp_Shape->AddGroup(QStringLiteral("Umriss der äußeren Form"), 16, QStringLiteral("TFraObjShape"), true);
    FPropGrp_Shape->AddGroup(QStringLiteral("Text"), 399, QStringLiteral("TFraText"), true);
    AddSchrift(*FPropGrp_Shape);
    AddTextInfos(*FPropGrp_Shape);
    AddSchriftEffekte(*FPropGrp_Shape);
    AddRahmenFuellung(*FPropGrp_Shape, false);
    AddSchatten(*FPropGrp_Shape, formschatten);
    AddLageGroesse(*FPropGrp_Shape, false);

    FPropGrp_GrafikText = std::make_unique<TFieldPropGroups>();
    FPropGrp_GrafikText->AddGroup(QStringLiteral("Text / Grafikschrift"), 399, QStringLiteral("TFraObjGrafikText"),
                                  true);
    FPropGrp_GrafikText->AddGroup(QStringLiteral("Textformatierung"), 273, QStringLiteral("TFraTextFormatierung"),
                                  false);
    FPropGrp_GrafikText->AddGroup(QStringLiteral("Tanzende Zeichen"), 272, QStringLiteral("TFraTanzendeZeichen"),
                                  false);
    AddRahmenFuellung(*FPropGrp_GrafikText, false);
    AddSchatten(*FPropGrp_GrafikText, objektschatten);
    AddLageGroesse(*FPropGrp_GrafikText, false);

    FPropGrp_Passepartout = std::make_unique<TFieldPropGroups>();
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Äußere Form"), 421, QStringLiteral("TFraPPAussen"), true);
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Innere Form"), 422, QStringLiteral("TFraPPInnen"), false);
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Rand"), 423, QStringLiteral("TFraPPRahmenInfos"), false);
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Füllung des inneren Bereiches"), 424,
                                    QStringLiteral("TFraPPFuellung"), false);
    AddSchatten(*FPropGrp_Passepartout, objektschatten);
    AddLageGroesse(*FPropGrp_Passepartout, false);
}

std::array<TFieldPropGroups*, 12> TFieldProps::groupSets() const
{
    // The order of the layout file.
    return {FPropGrp_Gruppe.get(),     FPropGrp_Bild.get(),     FPropGrp_Flaeche.get(),    FPropGrp_Form.get(),
            FPropGrp_Linie.get(),      FPropGrp_Grafik.get(),   FPropGrp_Objekt.get(),     FPropGrp_Rahmen.get(),
            FPropGrp_MengenText.get(), FPropGrp_Shape.get(),    FPropGrp_GrafikText.get(), FPropGrp_Passepartout.get()};
}

void TFieldProps::Read(TReader& Reader)
{
    EnsureGroupSets();
    const auto sets = groupSets();
    // The passe-partout set came with file version 37.
    const size_t count = FileVersion > 36 ? sets.size() : sets.size() - 1;
    for (size_t i = 0; i < count; ++i)
        sets[i]->Read(Reader);
}

void TFieldProps::Write(TWriter& Writer)
{
    EnsureGroupSets();
    for (TFieldPropGroups* set : groupSets())
        set->Write(Writer);
}
