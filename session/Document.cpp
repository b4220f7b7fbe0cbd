// The document context: which file the user edits, which file is built, and the paths derived
// from it.
#include <algorithm>
#include <string_view>
#include <vector>

#include "outside/Failure.h"
#include "outside/Text.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

bool isPdf(PathStyle style, const std::string& path) {
    return upperAscii(extensionOf(style, path)) == ".PDF";
}

bool namesMainProject(std::string_view line) {
    return containsNoCase(line, "PROJECTMAIN") && line.find('=') != std::string_view::npos;
}

// Sets the current directory when the scope ends, however it ends; a failure is ignored.
class ReturnToDocumentDirectory {
  public:
    ReturnToDocumentDirectory(FileSystem& files, std::string directory)
        : files_(files), directory_(std::move(directory)) {}
    ~ReturnToDocumentDirectory() { files_.setCurrentDirectory(directory_); }
    ReturnToDocumentDirectory(const ReturnToDocumentDirectory&) = delete;
    ReturnToDocumentDirectory& operator=(const ReturnToDocumentDirectory&) = delete;

  private:
    FileSystem& files_;
    std::string directory_;
};

}  // namespace

TTeX::TTeX(const Platform& platform) : platform_(platform) {
    SetDocument("");
}

std::string TTeX::Absolute(const std::string& path) const {
    return absolutePath(Style(), platform_.files.currentDirectory(), path);
}

std::string TTeX::QuotePath(const std::string& path) const {
    return quotePath(Style(), path);
}

void TTeX::SetDocument(const std::string& name) {
    FileSystem& files = platform_.files;
    const std::string editedBefore = EditedFile;
    const std::string directoryBefore = files.currentDirectory();
    EditedFile = files.fileExists(name) ? QuotePath(Absolute(name)) : std::string();

    std::string candidate = GuessMainProject(name);
    bool exists = !candidate.empty() && files.fileExists(candidate);
    if (exists && isPdf(Style(), candidate)) {
        // A PDF is only shown: the document and the current directory (which the guess moved to
        // the PDF's folder) stay the document's. A handed PDF leaves the edited source as it was;
        // a source that names a PDF as its main project is the edited source.
        if (isPdf(Style(), name)) {
            EditedFile = editedBefore;
        }
        std::string pdf = Absolute(candidate);
        ReturnToDocumentDirectory back(files, WorkDir.empty() ? directoryBefore : WorkDir);
        if (FitsOnCommandLines(pdf)) {
            ShowHandedPdf(pdf);
        }
    } else if (exists && FitsOnCommandLines(candidate)) {
        FileName = Absolute(candidate);
        QuotedFileName = QuotePath(FileName);
        BaseName = changeExtension(Style(), fileNamePart(Style(), FileName), "");
        WorkDir = directoryPart(Style(), FileName);
        PdfFileName = changeExtension(Style(), FileName, ".pdf");
        files.setCurrentDirectory(WorkDir);
    } else {
        FileName.clear();
        QuotedFileName.clear();
        BaseName.clear();
        WorkDir.clear();
    }
    Landscape = false;
    SendMessage_COPYDATA(0, kHostDocument, FileName);
}

// The PDF is shown through the PDF viewer with PdfFileName naming it for that one call.
void TTeX::ShowHandedPdf(const std::string& pdf) {
    std::string putAside = PdfFileName;
    PdfFileName = pdf;
    try {
        OpenViewer(2);
    } catch (...) {
        PdfFileName = putAside;
        throw;
    }
    PdfFileName = putAside;
}

// Windows forbids double quotes in file names; elsewhere a name with one could close the quotes
// around it on a command line and smuggle in a command of its own, so such a file is refused.
// Where '/' alone separates folders, a backslash is an ordinary character of a name, but the
// command lines handed on are split by the Windows rules, where a backslash before a quote
// escapes it, and the command forms were written for a system where it separates folders: such
// a name could be read back as another file, so it is refused as well.
bool TTeX::FitsOnCommandLines(const std::string& path) {
    if (path.find('"') != std::string::npos) {
        WarnUnicode("A file name with a double quote (\") cannot be built or viewed: " + path);
        return false;
    }
    if (Style() == PathStyle::Posix && path.find('\\') != std::string::npos) {
        WarnUnicode("A file name with a backslash (\\) cannot be built or viewed: " + path);
        return false;
    }
    return true;
}

std::string TTeX::GuessMainProject(const std::string& name) {
    FileSystem& files = platform_.files;
    if (!files.fileExists(name)) {
        return {};
    }
    std::string result = name;
    try {
        files.setCurrentDirectory(directoryPart(Style(), name));
        // Only the first two lines count.
        for (std::string_view line : textLines(files.readContents(name)->bytes(), 2)) {
            if (namesMainProject(line)) {
                result = Absolute(trimmed(line.substr(line.find('=') + 1)));
            }
        }
        if (files.fileExists(result)) {
            SendMessage_COPYDATA(0, kHostStatus, "Set main project file : " + result);
        } else {
            SendMessage_COPYDATA(0, kHostStatus,
                                 "Cannot find main project file (" + result +
                                     "). So, Zadirede set main project files as " + name);
            result = name;
        }
    } catch (const std::exception&) {
        result = name;
        SendMessage_COPYDATA(0, kHostStatus, "Error when guessing main project file name");
    }
    return result;
}

}  // namespace zv
