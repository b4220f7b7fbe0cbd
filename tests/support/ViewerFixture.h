// A session on a fake Windows-style platform with a document C:\work\book\main.tex, its PDF, and
// a settings file naming the PDF viewer; the fontconfig path has been asked for already.
#pragma once

#include <string>
#include <vector>

#include "support/SessionFixture.h"

namespace zv::test {

class ViewerFixture {
  public:
    static constexpr const char* kIni = "C:\\TeXLive\\bin\\plugins\\config\\Zadirede.ini";

    explicit ViewerFixture(const std::string& pdfViewer = "") {
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "C:/texlive/conf";
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf";
        fake.addFile("C:\\work\\book\\main.tex");
        fake.addFile("C:\\work\\book\\main.pdf");
        setViewer(pdfViewer);
        fixture.start().SetDocument("C:\\work\\book\\main.tex");
        TTeXSystem firstRead;  // asks kpsewhich for the fontconfig path, once per run
        fixture.tex->ReadTeXSystem(firstRead);
        fixture.forget();
    }

    // Names the PDF viewer in the settings; without TeX Live the program moves to a folder
    // whose path does not say so, with its settings file beside it.
    void setViewer(const std::string& program, bool texLive = true) {
        fake.programPath_ =
            texLive ? "C:\\TeXLive\\bin\\ZuveVaraderi.exe" : "C:\\Velt\\bin\\ZuveVaraderi.exe";
        fake.addFile(
            texLive ? kIni : "C:\\Velt\\bin\\plugins\\config\\Zadirede.ini",
            "[TeXSystem]\r\nuserDefinedPDFViewer=" + program + "\r\nPDFCloseWhenMakePDF=1\r\n");
    }

    TTeX& tex() { return *fixture.tex; }
    std::vector<std::string> hostLines() const { return fixture.hostLines(); }
    std::vector<std::string> boxTexts() const { return fixture.boxTexts(); }

    SessionFixture fixture;
    FakePlatform& fake = fixture.fake;
};

}  // namespace zv::test
