// Print and Font: the print dialog's set-up, printouts to a PDF file read back with poppler-utils
// (the text, the margins, the font one point smaller, the colours, the selection, the copies), and
// the font dialog's first and later showings.
#include <gtest/gtest.h>

#include <map>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/editor/TeXScanner.h"
#include "app/print/PrintJob.h"
#include "support/WindowFixture.h"

namespace zv::test {
namespace {

// 72 points per inch over 25.4 millimetres per inch, about 2.835. So 25 mm is about 70.9 points
// and 15 mm about 42.5.
constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// The tool runs synchronously. A timeout or a non-zero exit is recorded as a non-fatal failure
// along with the tool's stderr, but stdout is still returned, possibly empty, so callers then see
// no pages or texts.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of `pdftotext -bbox`, in points from the page's top left corner.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// One page of pdftotext output holds its size in points and its words in the order pdftotext lists
// them.
struct Page {
    double width = 0;
    double height = 0;
    std::vector<Word> words;
};

// The -bbox output is parsed line by line. A page tag opens a new Page, and each word line is
// added to the most recent page; a word line that comes before any page tag is dropped.
std::vector<Page> boxes(const QString& pdf) {
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    std::vector<Page> pages;
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (const QString& line : html.split('\n')) {
        if (const auto m = page.match(line); m.hasMatch()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (const auto w = word.match(line); w.hasMatch() && !pages.empty()) {
            QString text = w.captured(5);
            // The entity escapes pdftotext writes are undone, so tests can compare words holding
            // "&", "<" or ">" against plain text.
            text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
            pages.back().words.push_back({text, w.captured(1).toDouble(), w.captured(2).toDouble(),
                                          w.captured(3).toDouble(), w.captured(4).toDouble()});
        }
    }
    return pages;
}

QStringList wordsOf(const std::vector<Page>& pages) {
    QStringList words;
    for (const Page& page : pages) {
        for (const Word& word : page.words) {
            words << word.text;
        }
    }
    return words;
}

// The texts of `pdftohtml -xml` with the size and colour of their fonts.
struct StyledText {
    QString text;
    int size = 0;
    QString color;
};

// fontspec lines map a font id to its size and colour, and each text line is looked up by its font
// id. std::map::operator[] inserts a default entry for an id not seen yet, which gives size 0 and
// an empty colour.
std::vector<StyledText> styledTexts(const QString& pdf) {
    // -zoom 1 keeps sizes in the document's own points, so an 11 pt editor font printed one point
    // smaller reads as 10. -i leaves images out, and -stdout with -q sends only the XML to the
    // pipe.
    const QString xml = run("pdftohtml", {"-xml", "-i", "-zoom", "1", "-stdout", "-q", pdf});
    static const QRegularExpression fontspec(
        R"re(<fontspec id="(\d+)" size="(\d+)" family="[^"]*" color="(#[0-9a-f]+)"/>)re");
    static const QRegularExpression text(R"re(<text [^>]*font="(\d+)"[^>]*>(.*)</text>)re");
    std::map<QString, std::pair<int, QString>> fonts;
    std::vector<StyledText> texts;
    for (const QString& line : xml.split('\n')) {
        if (const auto f = fontspec.match(line); f.hasMatch()) {
            fonts[f.captured(1)] = {f.captured(2).toInt(), f.captured(3)};
        } else if (const auto t = text.match(line); t.hasMatch()) {
            QString content = t.captured(2);
            // Inline markup inside a text element is removed so only its words remain.
            content.remove(QRegularExpression("<[^>]*>"));
            const auto& font = fonts[t.captured(1)];
            texts.push_back({content.trimmed(), font.first, font.second});
        }
    }
    return texts;
}

// The window starts with the given text and editor font. Each print() writes a new numbered file
// in the fixture's own temporary directory, so earlier printouts stay readable.
struct PrintWindow : WindowFixture {
    explicit PrintWindow(const std::string& text,
                         const QFont& font = QFont("DejaVu Sans Mono", 11)) {
        start();
        editor().replaceText(text);
        editor().setEditorFont(font);
    }

    // Prints through the print dialog to a PDF file and waits for the last page.
    QString print(QPrinter::PrintRange range = QPrinter::AllPages, int copies = 1) {
        // The pre-increment numbers files from 1, so a fixture's third printout is out3.pdf, which
        // the font test reads back by name.
        const QString pdf = dir.filePath(QString("out%1.pdf").arg(++printouts));
        // The scripted dialog answers its next showing with this file, range and copy count, and
        // choose then triggers the Print item.
        dialogs.printChoices.push_back({pdf, range, copies});
        choose("MenuPrint");
        // Finishing every remaining job completes the PDF before it is read back, since a long
        // text keeps printing after the menu command returns.
        for (PrintJob* job : window->findChildren<PrintJob*>()) {
            job->finish();
        }
        return pdf;
    }

    QTemporaryDir dir;
    int printouts = 0;
};

TEST(PrintCommand, SetsUpTheDialogBeforeEveryShowing) {
    PrintWindow f("text");
    f.choose("MenuPrint");  // cancelled
    ASSERT_EQ(f.dialogs.printShown.size(), 1u);
    const PrintShown& first = f.dialogs.printShown[0];
    EXPECT_TRUE(first.setup.selectionOffered);
    EXPECT_EQ(first.setup.fromPage, 1);
    EXPECT_EQ(first.setup.minPage, 1);
    EXPECT_EQ(first.copies, 1);
    EXPECT_TRUE(QDir(f.dir.path()).isEmpty()) << "cancel prints nothing";

    // Three copies of a one-page text give three PDF pages. The third showing, at index 2, checks
    // what the dialog offers after a completed print.
    const QString pdf = f.print(QPrinter::AllPages, 3);
    f.choose("MenuPrint");
    ASSERT_EQ(f.dialogs.printShown.size(), 3u);
    EXPECT_EQ(f.dialogs.printShown[2].copies, 1) << "copies back to 1";
    EXPECT_EQ(f.dialogs.printShown[2].file, pdf) << "the last choice offered again";
    EXPECT_EQ(boxes(pdf).size(), 3u) << "three copies of one page";
}

TEST(PrintCommand, PrintsTheTextInsideMarginsOf25And15Millimetres) {
    std::string longLine;
    // 120 words of six to eight characters make a line far wider than the page, so word119 only
    // appears if the line wraps.
    for (int i = 0; i < 120; ++i) {
        longLine += "word" + std::to_string(i) + " ";
    }
    PrintWindow f("Hello world\n" + longLine + "\nlast");
    const std::vector<Page> pages = boxes(f.print());
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    ASSERT_FALSE(page.words.empty());
    EXPECT_EQ(page.words.front().text, "Hello");
    const double margin = 25 * kPointsPerMillimetre;
    // The minimums start at the far edges and the maximum at zero; the loop then shrinks them to
    // the tightest box around all the words on the page.
    double left = page.width;
    double top = page.height;
    double right = 0;
    for (const Word& word : page.words) {
        left = std::min(left, word.xMin);
        top = std::min(top, word.yMin);
        right = std::max(right, word.xMax);
    }
    EXPECT_NEAR(left, margin, 1.5) << "left margin 25 mm";
    EXPECT_NEAR(top, margin, 3.0) << "top margin 25 mm";
    EXPECT_LE(right, page.width - 15 * kPointsPerMillimetre) << "right margin 15 mm";
    const QStringList words = wordsOf(pages);
    EXPECT_TRUE(words.contains("word119")) << "the long line is wrapped, not cut";
    EXPECT_TRUE(words.contains("last"));
    EXPECT_FALSE(words.contains("1")) << "no line numbers";
}

TEST(PrintCommand, UsesTheEditorFontOnePointSmallerAtEveryPrint) {
    PrintWindow f("Hello", QFont("DejaVu Sans Mono", 11));
    // Printing twice checks that the one-point reduction starts from the editor font each time
    // rather than from the last printout: 11 gives 10 both times.
    for (int round = 0; round < 2; ++round) {
        const auto texts = styledTexts(f.print());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].size, 10) << "print " << round + 1;
    }
    // After the font dialog picks 14 point, the third printout must be 13 point, and pdffonts on
    // out3.pdf must list the DejaVu Sans Mono face.
    f.dialogs.fontChoices = {QFont("DejaVu Sans Mono", 14)};
    f.choose("menuFont");
    const auto texts = styledTexts(f.print());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size, 13);
    const QString fonts = run("pdffonts", {f.dir.filePath("out3.pdf")});
    EXPECT_TRUE(fonts.contains("DejaVuSansMono")) << fonts.toStdString();
}

TEST(PrintCommand, PrintsTheSyntaxColoursOnWhite) {
    PrintWindow f("\\section here % note");
    const auto texts = styledTexts(f.print());
    // Colours are keyed by each text run pdftohtml emits, so this relies on the command, the word
    // and the comment coming out as separate runs.
    std::map<QString, QString> colours;
    for (const StyledText& text : texts) {
        colours[text.text] = text.color;
    }
    EXPECT_EQ(colours["\\section"], "#0000ff") << "a TeX command is blue";
    EXPECT_EQ(colours["here"], "#000000") << "text is black";
    EXPECT_EQ(colours["% note"], "#008080") << "a comment is teal";
}

TEST(PrintCommand, TheSelectionPrintsOnlyTheSelectedPartOfALine) {
    PrintWindow f("first second third\nnext line");
    f.editor().setSelection({1, 7}, {1, 13});
    const QString pdf = f.print(QPrinter::Selection);
    EXPECT_EQ(wordsOf(boxes(pdf)), QStringList{"second"});
    const auto texts = styledTexts(pdf);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size, 10);
}

TEST(PrintCommand, TheSelectionKeepsTheColoursItHasInTheText) {
    PrintWindow f("$a + b$ \\emph{x}");
    // Columns 4 to 15 begin after "$a ", inside the math. "+ b$" keeps the math colour only if the
    // selection is coloured as part of the whole text rather than scanned afresh from its own
    // start.
    f.editor().setSelection({1, 4}, {1, 15});
    const auto texts = styledTexts(f.print(QPrinter::Selection));
    std::map<QString, QString> colours;
    for (const StyledText& text : texts) {
        colours[text.text] = text.color;
    }
    EXPECT_EQ(colours["+ b$"], "#808000") << "still in math mode";
    EXPECT_EQ(colours["\\emph"], "#0000ff");
}

TEST(PrintCommand, AnEmptySelectionPrintsNothing) {
    PrintWindow f("some text");
    const QString pdf = f.print(QPrinter::Selection);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(f.dialogs.boxes.empty()) << "no message";
}

TEST(PrintCommand, ALongTextPrintsItsFirstPageAtOnceAndTheRestLater) {
    std::string text;
    // 600 short lines run to several pages, enough that the job is still going when the menu
    // command returns.
    for (int line = 1; line <= 600; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    PrintWindow f(text);
    const QString pdf = f.dir.filePath("long.pdf");
    f.dialogs.printChoices.push_back({pdf, QPrinter::AllPages, 1});
    f.choose("MenuPrint");
    // The running job is a PrintJob child of the window, and exactly one must exist while it
    // prints on.
    const QList<PrintJob*> jobs = f.window->findChildren<PrintJob*>();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0]->pagesPrinted(), 1) << "the window is free after the first page";
    // The PDF must still reach "600" and hold no "changed".
    f.editor().replaceText("changed");  // the printout keeps the text it took
    // The spy is attached before waiting so the finished signal is not missed. wait() runs the
    // event loop for up to 60 seconds while the remaining pages print.
    QSignalSpy done(jobs[0], &PrintJob::finished);
    ASSERT_TRUE(done.wait(60000));
    const QStringList words = wordsOf(boxes(pdf));
    EXPECT_TRUE(words.contains("600"));
    EXPECT_FALSE(words.contains("changed"));
    // More than five pages means the whole text, not just the first page, reached the file.
    EXPECT_GT(boxes(pdf).size(), 5u);
}

TEST(PrintCommand, APrinterThatCannotBeOpenedIsReported) {
    PrintWindow f("text");
    // A file in a folder that does not exist cannot be opened, so the print fails and the single
    // error box must name that path.
    f.dialogs.printChoices.push_back({"/nonexistent-folder/out.pdf", QPrinter::AllPages, 1});
    f.choose("MenuPrint");
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Error);
    EXPECT_NE(f.dialogs.boxes[0].text.find("/nonexistent-folder/out.pdf"), std::string::npos);
}

TEST(FontCommand, StartsAtTahoma8ThenShowsTheLastChoice) {
    WindowFixture f;
    f.start();
    // Two answers are queued: the font for the first showing, then std::nullopt, a cancel, for the
    // second.
    f.dialogs.fontChoices = {QFont("DejaVu Serif", 14), std::nullopt};
    f.choose("menuFont");
    ASSERT_EQ(f.dialogs.fontsShown.size(), 1u);
    // The first showing starts from Tahoma 8 rather than the editor's font. After the choice,
    // panel 2 reads the family and size.
    EXPECT_EQ(f.dialogs.fontsShown[0].font.family(), "Tahoma") << "not the editor's gulimche";
    EXPECT_EQ(f.dialogs.fontsShown[0].font.pointSize(), 8);
    EXPECT_EQ(f.editor().editorFont().family(), "DejaVu Serif");
    EXPECT_EQ(f.panel(2), "DejaVu Serif 14");

    // Changing the editor font outside the dialog shows that the second showing offers the last
    // dialog choice, not the current editor font.
    f.editor().setEditorFont(QFont("gulimche", 11));
    f.choose("menuFont");  // cancelled
    ASSERT_EQ(f.dialogs.fontsShown.size(), 2u);
    EXPECT_EQ(f.dialogs.fontsShown[1].font.family(), "DejaVu Serif") << "the last choice";
    EXPECT_EQ(f.dialogs.fontsShown[1].font.pointSize(), 14);
    EXPECT_EQ(f.panel(2), "gulimche 11") << "cancel changes nothing";
}

// The effects and the colour reach the editor: the plain text takes the colour, the highlighter's
// coloured categories keep theirs; underline is the styles' own, strikeout an indicator.
TEST(FontCommand, AppliesUnderlineStrikeoutAndColour) {
    WindowFixture f;
    f.start();
    f.editor().replaceText("plain \\section{x}\n");
    f.window->show();
    QFont font("DejaVu Sans Mono", 12);
    font.setUnderline(true);
    font.setStrikeOut(true);
    // FontChoice carries a colour besides the font. 0x80, 0x00, 0x80 reads the same in either byte
    // order, so its Scintilla value is 0x800080.
    f.dialogs.fontChoices = {FontChoice(font, QColor(0x80, 0x00, 0x80))};
    f.choose("menuFont");
    // Processing events a few times lets any updates queued by the font command run before the
    // styles are queried.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
    }
    EditorControl& editor = f.editor();
    // The wrapper sends raw Scintilla messages, so style and indicator state can be read directly
    // from the editor.
    const auto send = [&](unsigned int message, unsigned long wParam, long lParam = 0) {
        return editor.SendScintilla(message, wParam, lParam);
    };
    const auto text = static_cast<unsigned long>(TeXStyle::Text);
    const auto command = static_cast<unsigned long>(TeXStyle::Command);
    // Scintilla colours are 0xBBGGRR. The plain text style holds the chosen purple, while the
    // command style keeps its blue, 0xFF0000.
    EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETFORE, text), 0x800080) << "BGR";
    EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETFORE, command), 0xFF0000) << "blue stays";
    EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETUNDERLINE, text), 1);
    // Strikeout is checked as the container indicator running from position 0 to the end of the
    // text, not as a style attribute.
    const long indicator = QsciScintillaBase::INDIC_CONTAINER;
    EXPECT_EQ(send(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, 0), 1);
    EXPECT_EQ(send(QsciScintillaBase::SCI_INDICATOREND, indicator, 0), editor.length());

    f.editor().setCaret({1, 1});
    // Typing at the very start checks that the indicator also covers text inserted before its old
    // first position.
    QTest::keyClicks(f.window->SynEditFile, "new ");
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(send(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, 0), 1)
        << "text typed at the start is struck out too";

    // A cancelled showing still starts from the last chosen colour.
    f.dialogs.fontChoices = {std::nullopt};
    f.choose("menuFont");
    EXPECT_EQ(f.dialogs.fontsShown.back().colour, QColor(0x80, 0x00, 0x80)) << "the last choice";
}

TEST(FontCommand, TheChoiceIsNeverWrittenToTheSettings) {
    WindowFixture f;
    // The fake file system holds the settings file before start, so the window reads Consolas 12
    // from it.
    f.fake.addFile(kSettings, "[Zadirede]\nEditorFontName=Consolas\nEditorFontSize=12\n");
    f.start();
    f.dialogs.fontChoices = {QFont("DejaVu Serif", 14)};
    f.choose("menuFont");
    EXPECT_EQ(f.fake.contents(kSettings),
              "[Zadirede]\nEditorFontName=Consolas\nEditorFontSize=12\n");
    // Destroying and recreating the window reloads the settings. Panel 2 showing Consolas 12
    // proves that DejaVu Serif 14 was kept only in memory.
    f.window.reset();  // the program ends ...
    f.start();         // ... and starts again
    EXPECT_EQ(f.panel(2), "Consolas 12");
}

}  // namespace
}  // namespace zv::test
