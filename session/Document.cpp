// The document context: which file the user edits, which file is built, and the paths derived
// from it.
#include <string_view>
#include <vector>

#include "outside/Failure.h"
#include "outside/Text.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

// The first `count` lines of raw bytes; lines end at CR LF, LF or CR.
std::vector<std::string_view> firstLines(std::string_view bytes, std::size_t count) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < bytes.size() && lines.size() < count) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool namesMainProject(std::string_view line) {
    return containsNoCase(line, "PROJECTMAIN") && line.find('=') != std::string_view::npos;
}

}  // namespace

TTeX::TTeX(const Platform& platform) : platform_(platform) {
    SetDocument("");
}

std::string TTeX::Absolute(const std::string& path) const {
    return absolutePath(Style(), platform_.files.currentDirectory(), path);
}

std::string TTeX::QuotePath(const std::string& path) const {
    return quotePath(path);
}

void TTeX::SetDocument(const std::string& name) {
    FileSystem& files = platform_.files;
    EditedFile = files.fileExists(name) ? QuotePath(Absolute(name)) : std::string();

    std::string candidate = GuessMainProject(name);
    if (!candidate.empty() && files.fileExists(candidate) && FitsOnCommandLines(candidate)) {
        if (upperAscii(extensionOf(Style(), candidate)) != ".PDF") {
            FileName = Absolute(candidate);
            QuotedFileName = QuotePath(FileName);
            BaseName = changeExtension(Style(), fileNamePart(Style(), FileName), "");
            WorkDir = directoryPart(Style(), FileName);
            PdfFileName = changeExtension(Style(), FileName, ".pdf");
            files.setCurrentDirectory(WorkDir);
        } else {
            std::string putAside = PdfFileName;
            PdfFileName = Absolute(candidate);
            try {
                OpenViewer(2);
            } catch (...) {
                PdfFileName = putAside;
                throw;
            }
            PdfFileName = putAside;
        }
    } else {
        FileName.clear();
        QuotedFileName.clear();
        BaseName.clear();
        WorkDir.clear();
    }
    Landscape = false;
    SendMessage_COPYDATA(0, kHostDocument, FileName);
}

// Windows forbids double quotes in file names; elsewhere a name with one could close the quotes
// around it on a command line and smuggle in a command of its own, so such a file is refused.
bool TTeX::FitsOnCommandLines(const std::string& path) {
    if (path.find('"') == std::string::npos) {
        return true;
    }
    WarnUnicode("A file name with a double quote (\") cannot be built or viewed: " + path);
    return false;
}

std::string TTeX::GuessMainProject(const std::string& name) {
    FileSystem& files = platform_.files;
    if (!files.fileExists(name)) {
        return {};
    }
    std::string result = name;
    try {
        files.setCurrentDirectory(directoryPart(Style(), name));
        std::string bytes = files.readFile(name);
        for (std::string_view line : firstLines(bytes, 2)) {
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
