// The picture of every pattern with its defaults and two variations, and of every path effect: patterns.png.
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "fills/tiles/patterntiles.h"

#include "foundation/random.h"

#include "tests/common/test_support.h"
#include "tests/fills/effects_sheet.h"
#include "tests/fills/pattern_test_support.h"

#include <QPainter>

#include <functional>

using namespace fillstest;

namespace {

// Size in pixels of one sheet cell. The sheet size, the cell positions, the start of the effects
// strip and the sampling loops at the end all derive from these two values, so changing them here
// moves everything together.
constexpr int CellW = 300, CellH = 200;

// Replaces the whole colour list of a fill. The kind is switched to a colour list as well, since
// the colours would not be taken in turn under another kind.
void colours(TPatternFill* fill, std::initializer_list<TARGB> list)
{
    fill->SetFillType(pftMultiColor);
    // Empties the list from the front. A default fill already holds two colours, which would
    // otherwise stay ahead of the new ones: {Red, 0xFFFFC000} must leave exactly two entries, not
    // four.
    while (fill->ColorCount() > 0)
        fill->DeleteColor(0);
    // AddColor appends, so the order of the list is the order in which the elements take their
    // colours. With an empty list the fill would be left without colours and paint nothing.
    for (TARGB c : list)
        fill->AddColor(c);
}

// The parameter of one variation. The tests pass generic lambdas, from which T cannot be deduced,
// so each call of row names its pattern type explicitly and p gets that type in the lambda.
template <typename T>
using TVary = std::function<void(T&)>;

// Defaults, then each variation applied to a fresh default pattern.
template <typename T>
std::vector<TPatternPtr> row(std::initializer_list<TVary<T>> variations)
{
    // Index 0 holds the untouched pattern and index i the result of variation i, which become the
    // columns of the sheet. Two variations give the three entries that the sheet width and the
    // final check count on.
    std::vector<TPatternPtr> result;
    result.emplace_back(new T());
    for (const auto& vary : variations) {
        // Each variation gets its own new object, so settings of the first never carry over into
        // the second. It is applied while p still has type T, because the setters belong to the
        // concrete pattern; after that the vector's smart pointer owns it.
        auto* p = new T();
        vary(*p);
        result.emplace_back(p);
    }
    return result;
}

TDecodedImage samplePicture()
{
    // The image starts with undefined pixels, so the fill has to come before any drawing.
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(200, 170, 120));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(120, 80, 40), 6));
    painter.drawLine(0, 0, 64, 64);
    // No brush is set, so this is a ring. It is centred at (44, 18), right of and above the
    // diagonal, which makes the picture differ from its mirror image; a flipped tile can therefore
    // be told from an unflipped one.
    painter.drawEllipse(QPoint(44, 18), 10, 10);
    // Painting must be finished before the image is encoded. The picture then goes through PNG
    // bytes and DecodeImage, which yields the decoded form the texture setter takes.
    painter.end();
    return DecodeImage(pngBytes(image));
}

} // namespace

TEST(PatternSheet, EveryPatternWithDefaultsAndTwoVariationsAndEveryEffect)
{
    // The generator is shared by the program, so it is seeded before the first pattern is built.
    // The random numbers follow one sequence through building and then painting; a pattern that
    // takes more of them shifts the values for whatever comes after it.
    ProgramRandom().SetSeed(1234);
    std::vector<std::vector<TPatternPtr>> rows;
    rows.push_back(row<TPatternFlower>({[](auto& p) {
                                            p.SetBlaetter(5);
                                            p.SetDiffColors(true);
                                            colours(p.PentalFill(), {0xFFFF4080, 0xFFFFC000, 0xFF8040FF});
                                        },
                                        [](auto& p) {
                                            p.SetAngle(22.5f);
                                            p.SetStagger(true);
                                            p.PentalLine()->SetUsed(true);
                                        }}));
    rows.push_back(row<TPatternStar>({[](auto& p) {
                                          p.SetConcav(-40);
                                          p.SetRadius(60);
                                      },
                                      [](auto& p) {
                                          p.SetCorners(5);
                                          p.SetConcav(70);
                                          p.SetRadius(50);
                                          colours(p.Fill(), {Red, 0xFFFFC000});
                                          p.SetInColors(true);
                                      }}));
    rows.push_back(row<TPatternCircles>({[](auto& p) {
                                             p.SetOuterCircles(8);
                                             p.SetOuterRadius(6);
                                         },
                                         [](auto& p) {
                                             p.SetOuterAngle(30);
                                             p.SetInnerRadius(10);
                                             p.SetStagger(true);
                                         }}));
    rows.push_back(row<TPatternRays>({[](auto& p) {
                                          p.SetRayAsLine(true);
                                          p.SetRays(36);
                                          p.SetRayAbsWidth(4);
                                      },
                                      [](auto& p) {
                                          p.SetRayPeaked(true);
                                          p.SetInnerSize(0.3f);
                                          p.SetCenterH(0.3f);
                                      }}));
    rows.push_back(row<TPatternStripes>({[](auto& p) {
                                             p.SetAngle(0);
                                             // The stripe is coloured and sized before it is
                                             // handed over, because s is empty once AddStripe has
                                             // been given the ownership.
                                             auto s = std::make_unique<TPatternStripe>();
                                             colours(s->Fill(), {0xFF2060C0});
                                             s->SetSize(5);
                                             p.AddStripe(std::move(s));
                                         },
                                         [](auto& p) {
                                             p.SetAngle(30);
                                             p.SetSameGaps(true);
                                             p.SetStripeGap(3);
                                         }}));
    rows.push_back(row<TPatternThreads>({[](auto& p) {
                                             p.SetBezier(true);
                                             // Called after the setter, so the texture is created
                                             // with the changed value. The other variations that
                                             // call CreateTexture keep the same order.
                                             p.CreateTexture();
                                         },
                                         [](auto& p) {
                                             p.SetQuer(true);
                                             p.SetDicke(2);
                                             p.AddFarbe(0xFFC00000);
                                             p.CreateTexture();
                                         }}));
    rows.push_back(row<TPatternTiles>({[](auto& p) { p.SetTile(std::make_unique<TPatternTileSechseck>()); },
                                       [](auto& p) { p.SetTile(std::make_unique<TPatternTileRaute>()); }}));
    rows.push_back(row<TPatternVichy>({[](auto& p) {
                                           p.SetHatchStyle(HatchStyleDiagonalCross);
                                           p.CreateTexture();
                                       },
                                       [](auto& p) {
                                           p.SetVichyMuster(pvmHorzStreifen);
                                           p.SetAngle(30);
                                           p.CreateTexture();
                                       }}));
    rows.push_back(row<TPatternTartan>({[](auto& p) {
                                            p.SetOpaque(true);
                                            p.CreateTexture();
                                        },
                                        [](auto& p) {
                                            p.SetAngle(45);
                                            p.SetHatchStyle(HatchStyleHorizontal);
                                            p.CreateTexture();
                                        }}));
    rows.push_back(row<TPatternKonfetti>({[](auto& p) {
                                              p.SetMinGroesse(8);
                                              p.SetMaxGroesse(30);
                                              // Runs once both limits are set, so it works with 8
                                              // and 30 and not with one new and one default limit.
                                              p.NeueGroessen();
                                          },
                                          [](auto& p) {
                                              p.SetVerteilMuster(bfVert);
                                              p.SetFarben(pkfAuswahl);
                                              p.Verteilen();
                                              p.Faerben();
                                          }}));
    rows.push_back(row<TPatternQuadrate>({[](auto& p) {
                                              p.SetGroesse(15);
                                              p.SetZwischenraum(4);
                                              p.SetFarben(pqfZufaellig);
                                          },
                                          [](auto& p) {
                                              p.SetGroesse(15);
                                              p.SetZwischenraum(4);
                                              p.SetDrehVerlauf(bfHorz);
                                              p.SetDrehung(90);
                                              p.SetFarben(pqfVerlaufQ);
                                              p.SetFarbe2(0xFF4040FF);
                                          }}));
    rows.push_back(row<TPatternShapes>({[](auto& p) { p.SetAngle(45); },
                                        [](auto& p) {
                                            p.SetWidth(40);
                                            p.SetHeight(60);
                                            p.SetStagger(false);
                                        }}));
    rows.push_back(row<TPatternRauten>({[](auto& p) {
                                            p.SetStars(true);
                                            p.SetGroesse(40);
                                        },
                                        [](auto& p) {
                                            p.SetGroesse(50);
                                            colours(p.Fill(), {0xFFE0C080, 0xFF806040, 0xFFC0A060});
                                            p.Line()->SetUsed(false);
                                        }}));
    rows.push_back(row<TPatternXmasStar>({[](auto& p) { p.SetDoRepeat(false); },
                                          [](auto& p) {
                                              p.SetSternTyp(pwtAbgerundet);
                                              p.Abgr()->SizeMax = 80;
                                          }}));
    rows.push_back(row<TPatternTexture>({[](auto& p) { p.SetBmpTextureOrg(samplePicture()); },
                                         [](auto& p) {
                                             // Each variation starts from a fresh pattern and so
                                             // needs the picture for itself; the assignment after
                                             // this row reaches only the default pattern in column
                                             // 0.
                                             p.SetBmpTextureOrg(samplePicture());
                                             p.SetTextFaerben(true);
                                             p.SetTextHue(200);
                                             p.SetTextSat(100);
                                             p.SetTileFlipX(true);
                                             p.SetAngle(20);
                                         }}));
    // The default texture file is not there in the tests; the sample picture stands in.
    static_cast<TPatternTexture&>(*rows.back()[0]).SetBmpTextureOrg(samplePicture());

    const int effectsHeight = 240;
    // Three cells with four gaps of 10 give a width of 940. In height each row takes 210, so the
    // 15 rows end at 3150, the strip starts at 3160 and the sheet is 3400 high.
    QImage sheet(3 * CellW + 4 * 10, int(rows.size()) * (CellH + 10) + 10 + effectsHeight,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(230, 230, 230));
    {
        // The graphics object lives only in this block, so painting has ended before the sheet is
        // saved and its pixels are read.
        TMyGraphics g(&sheet, false, true);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // The gap comes before each cell as well as between them: row 1, column 2 starts
                // at (630, 220).
                const TGPRectF cell(float(10 + c * (CellW + 10)), float(10 + r * (CellH + 10)), CellW, CellH);
                TGPSolidBrush white(White);
                // The white ground is what the final check compares with. On the grey of the sheet
                // an empty cell would count as painted.
                g.FillRectangle(&white, cell);
                const TGraphicsState state = g.Save();
                // Keeps a pattern that draws beyond its rectangle out of the neighbouring cells,
                // where its pixels would count as theirs. Restore takes the clip off again; left
                // in place, the clip of the last cell would cut away the effects strip.
                g.SetClip(cell);
                rows[r][c]->Draw(&g, cell);
                g.Restore(state);
            }
        }
        // Moves the origin to the top left corner of the strip, so the white ground and the
        // effects are both painted from (0, 0).
        g.TranslateTransform(10, float(rows.size()) * (CellH + 10) + 10);
        TGPSolidBrush white(White);
        g.FillRectangle(&white, TGPRectF(0, 0, 900, float(effectsHeight)));
        PaintEffectsSheet(&g);
    }
    // The picture is written before the cells are checked, so it is there to look at when one of
    // them fails. If it cannot be saved, the test stops here.
    ASSERT_TRUE(fwktest::savePng(sheet, QStringLiteral("patterns.png")));
    // Every cell shows something.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < 3; ++c) {
            // Counts sampled pixels that differ from white by more than the tolerance of 3. Every
            // fourth pixel in both directions gives 75 by 50, or 3750 samples a cell.
            int inked = 0;
            for (int y = 0; y < CellH; y += 4)
                for (int x = 0; x < CellW; x += 4)
                    inked += near(TARGB(sheet.pixel(int(10 + c * (CellW + 10)) + x, int(10 + r * (CellH + 10)) + y)),
                                  White, 3)
                                 ? 0
                                 : 1;
            // At least 51 of the 3750 samples must be painted, a little over one percent, so
            // sparse patterns pass too. EXPECT lets the loop go on, and one run names each empty
            // cell. The effects strip is not part of this count.
            EXPECT_GT(inked, 50) << "row " << r << " column " << c;
        }
}
