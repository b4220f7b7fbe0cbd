// The log inspection after a TeX run: the log is searched for files LaTeX could not find and,
// when there are any, the package fetcher runs on a small temporary document made of the
// source's preamble lines, the file-name database is refreshed, and the user is told what was
// missing and what to do when the fetcher does not help.
#include <exception>
#include <string>
#include <vector>

#include "app/codec/DocumentCodec.h"
#include "pipeline/BuildCodes.h"
#include "pipeline/TemporaryFolder.h"
#include "outside/TeXPrograms.h"
#include "outside/Text.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

using namespace programs;

constexpr std::uint8_t kRefreshFileNameDatabase = 0;  // maintenance kind

const std::vector<std::string> kAdvice = {
    "위와 같이 설치되지 않은 파일이 있어 rarazevari을 구동시켰습니다.",
    "rarazevari로도 설치되지 않는다면,",
    " - Help →찾기 →파일이름입력 →도움문서읽기 에서",
    "   어떤 패키지를 설치하여야 하는지 확인하여 보시고 ",
    " - TeX Sytem관리 →Package관리 →이름입력 →설치하시거나",
    "   수동으로 가져오셔서 설치하여 보세요.",
    " - 그래도 안된다면, Velt에 소스와 함께 문의하세요.",
};

// The names one inspection works with; `log` is relative to the document's directory, the
// others are full paths.
struct InspectionFiles {
    std::string log;
    std::string result;  // the temporary result: the log's error lines, then a copy of the log
    std::string source;  // the temporary source: the document's preamble lines
    std::string grep;    // the expanded grep program followed by a blank
};

// The stem of the temporary files is the temporary folder, a separator and the base name.
InspectionFiles inspectionFiles(const FileSystem& files, const std::string& temporaryFolder,
                                const std::string& baseName) {
    auto full = [&](const std::string& path) {
        return absolutePath(files.style(), files.currentDirectory(), path);
    };
    std::string stem = temporaryFolder + separator(files.style()) + baseName;
    std::string veltBin = files.environment("VELT_BIN").value_or("");
    return {baseName + ".log", full(stem + ".log"), full(stem + ".tex"),
            full(grepProgram(files.style(), veltBin)) + " "};
}

bool samePath(PathStyle style, const std::string& a, const std::string& b) {
    return style == PathStyle::Windows ? equalsNoCase(a, b) : a == b;
}

bool hasByteOrderMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
           bytes.starts_with("\xFE\xFF");
}

// The lines of a text file: decoded by its byte-order mark, else in the system's code page.
// That is code page 949 on Windows; elsewhere it is UTF-8, the session's own encoding, so the
// bytes are taken as they are. A final line break opens no further line in the list.
std::vector<std::string> loadLines(PathStyle style, const std::string& bytes,
                                   const std::string& path) {
    if (style == PathStyle::Posix && !hasByteOrderMark(bytes)) {
        return textLines(bytes);
    }
    return textLines(LoadByMark(bytes, path).utf8);  // its lines end in LF only
}

// Searches the log for missing files and, when there are any, runs the package fetcher on the
// temporary document. True when recovery has started; `missing` gets the log's error lines.
bool searchAndRecover(TTeX& tex, const FileSystem& files, const InspectionFiles& names,
                      std::vector<std::string>& missing) {
    const std::string quotedLog = tex.QuotePath(names.log);
    tex.RunTool("log", kCmdRunProgram,
                grepMissingFiles(names.grep, quotedLog, tex.QuotePath(names.result)), true, false,
                true);
    missing = loadLines(files.style(), files.readFile(names.result), names.result);
    if (missing.empty()) {
        return false;
    }
    tex.RunTool("", kCmdRunProgram, kCopyReplacing + quotedLog + " " + tex.QuotePath(names.result),
                true, false, true);
    tex.RunTool("log", kCmdRunProgram,
                grepPreamble(names.grep, tex.QuotedFileName, tex.QuotePath(names.source)), true,
                false, true);
    tex.SetDocument(names.source);
    tex.RunBuildStep(StepPackageRecovery);
    tex.RunMaintenance(kRefreshFileNameDatabase);
    return true;
}

std::string missingFilesReport(const std::string& quotedLog,
                               const std::vector<std::string>& missing) {
    std::vector<std::string> lines = {quotedLog + " \\를 확인 결과\n\r"};
    lines.insert(lines.end(), missing.begin(), missing.end());
    lines.emplace_back();
    lines.insert(lines.end(), kAdvice.begin(), kAdvice.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

}  // namespace

bool TTeX::CheckMissingFiles() {
    FileSystem& files = platform_.files;
    const std::string saved = FileName;
    const std::string quotedLog = QuotePath(BaseName + ".log");
    if (!files.fileExists(BaseName + ".log")) {
        return false;
    }
    TemporaryFolder temporary(files);
    const InspectionFiles names = inspectionFiles(files, temporary.path(), BaseName);
    // A TEMP that is the document's own directory would make the temporary files the log and
    // the source themselves, overwritten by the searches and deleted afterwards.
    if (!temporary.ready() || samePath(Style(), names.result, Absolute(names.log)) ||
        samePath(Style(), names.source, FileName)) {
        WarnUnicode(quotedLog + " 파일 확인중 에러가 발생하였습니다.");
        return false;
    }
    bool started = false;
    std::vector<std::string> missing;
    try {
        started = searchAndRecover(*this, files, names, missing);
    } catch (const std::exception&) {
        WarnUnicode(quotedLog + " 파일 확인중 에러가 발생하였습니다.");
    }
    SetDocument(saved);
    files.deleteFile(names.result);
    files.deleteFile(names.source);
    temporary.remove();
    if (started) {
        WarnUnicode(missingFilesReport(quotedLog, missing));
    }
    return started;
}

}  // namespace zv
