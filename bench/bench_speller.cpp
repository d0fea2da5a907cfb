// Benchmark of spelling and style-sheet text: 20,000 German words through a language's CheckWord against the
// Hunspell library called directly, and the CSS text of a project with 500 templates.
#include "bench/bench_timing.h"
#include "helpviewer/css/cssinfos.h"
#include "helpviewer/spell/languages.h"

#include <hunspell/hunspell.h>

#include <QFile>
#include <QStringList>

#include <cstdio>

using namespace helpviewer;

namespace {

// Sends one word list first through Hunspell_spell and then through TLanguageInfo::CheckWord, both
// on the same two dictionary files, so that the ratio shows what the class adds to the library.
// The words come from that dictionary too, and main gives up with exit code 1 when too few can be
// read. After that, fillTemplates fills the template lists and the building of their CSS text is
// timed by itself.
const char* const AffFile = "/usr/share/hunspell/de_DE.aff";
const char* const DicFile = "/usr/share/hunspell/de_DE.dic";

// Every n-th entry of the dictionary, without its flags, and every tenth one misspelt by a doubled last letter.
QStringList germanWords(int count)
{
    // A file that cannot be opened gives an empty list, which main reports as a missing
    // dictionary.
    QFile file(QString::fromLatin1(DicFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    entries.removeFirst(); // the entry count
    QStringList words;
    // Spreads the picks over the file: 75,000 entries for 20,000 words give a step of 3. With
    // fewer entries than words the division yields 0, and the lower bound of 1 keeps the loop
    // moving.
    const qsizetype step = std::max<qsizetype>(1, entries.size() / count);
    for (qsizetype i = 0; i < entries.size() && words.size() < count; i += step) {
        // The flags follow a slash, so an entry like "Haus/EPS" becomes "Haus"; trimmed also drops
        // a carriage return.
        QString word = entries[i].section(u'/', 0, 0).trimmed();
        // Skipped entries are not made up for, so the list can end up shorter than count. The
        // check also ensures that back() below has a letter to read.
        if (word.size() < 2)
            continue;
        // Counts accepted words, not entries: the words at positions 0, 10, 20 and so on are
        // altered, "Haus" to "Hauss", which makes 2,000 of 20,000.
        if (words.size() % 10 == 0)
            word += word.back();
        words.append(word);
    }
    return words;
}

// Each round adds one font and one format template, so a count of 500 means 250 of each.
void fillTemplates(int count)
{
    CssInfos().Clear();
    for (int i = 0; i < count / 2; ++i) {
        auto* font = new TFontTempl;
        font->Styles()->fsFamily = QStringLiteral("Arial");
        // Sizes run from 8 to 17 and boldness follows the parity of i, so the fonts repeat after
        // ten rounds.
        font->Styles()->fsSize = MakeHtmlValue(hvtPoint, 8 + i % 10);
        font->Styles()->fsBold = i % 2 ? cbChecked : cbUnchecked;
        font->Styles()->fsFgColor = QStringLiteral("#112233");
        FontTemplates().AddFontTempl(font, false, true);
        auto format = std::make_unique<TFormatTempl>(i % 3 ? ftMain : ftPopup);
        format->FontInfo()->Styles()->fsItalic = cbChecked;
        format->ParaStyle()->SetMargin(bsLeft, float(i % 20));
        format->ParaStyle()->SetTextAlign(taJustify);
        // Only an accepted template leaves the unique_ptr; a refused one is deleted at the end of
        // the round.
        if (FormatTemplates().AddFormatTempl(format.get(), false, true))
            format.release();
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 7);
    const int wordCount = benchtiming::SmokeRun() ? 500 : 20000;
    const QStringList words = germanWords(wordCount);
    if (words.size() < wordCount / 2) {
        std::fprintf(stderr, "Das deutsche Wörterbuch fehlt (%s).\n", DicFile);
        return 1;
    }
    // Converted ahead of the timing, so the direct figure holds the library's work alone. The list
    // also keeps the bytes alive behind the pointers passed to Hunspell_spell.
    std::vector<QByteArray> utf8;
    for (const QString& word : words)
        utf8.push_back(word.toUtf8());

    Hunhandle* engine = Hunspell_create(AffFile, DicFile);
    // Zeroed in the first lambda passed to MedianRun; otherwise the count would add up over the
    // repeats and could not be compared with checkedWrong.
    int directWrong = 0;
    const benchtiming::TTiming direct = benchtiming::MedianRun(
        repeats, [&] { directWrong = 0; },
        [&] {
            for (const QByteArray& word : utf8)
                directWrong += Hunspell_spell(engine, word.constData()) ? 0 : 1;
        });
    Hunspell_destroy(engine);

    TLanguageInfo german(QStringLiteral("de-DE"), QStringLiteral("Deutsch (Deutschland)"));
    german.SetAffFile(QString::fromLatin1(AffFile));
    german.SetDicFile(QString::fromLatin1(DicFile));
    german.CheckWord(QStringLiteral("Haus")); // loads the dictionary outside the timing
    int checkedWrong = 0;
    const benchtiming::TTiming checked = benchtiming::MedianRun(
        repeats, [&] { checkedWrong = 0; },
        [&] {
            for (const QString& word : words)
                checkedWrong += german.CheckWord(word) == srNoErrors ? 0 : 1;
        });
    std::printf("%lld German words (%d and %d unknown), median of %d runs after a warm-up\n", (long long)words.size(),
                directWrong, checkedWrong, repeats);
    // A CPU time of zero for the direct run prints a ratio of 0.00 instead of dividing by it.
    std::printf("Hunspell directly: %.2f ms CPU; CheckWord: %.2f ms CPU; ratio %.2f (target under 1.3)\n", direct.cpu,
                checked.cpu, direct.cpu > 0 ? checked.cpu / direct.cpu : 0.0);

    const int templates = 500;
    fillTemplates(templates);
    qsizetype length = 0;
    const benchtiming::TTiming css = benchtiming::MedianRun(
        repeats, [] {}, [&] { length = CssInfos().GetCssText(true).size(); });
    std::printf("CSS text of %d templates (%lld characters): %.2f ms CPU, %.2f ms wall (target under 10 ms)\n",
                templates, (long long)length, css.cpu, css.wall);
    CssInfos().Clear();
    return 0;
}
