// The session object: the one place that knows the current TeX document, reads the settings,
// starts every outside program and reports what it does to the host window. Its operations are
// defined by subsystem: session/ (document, settings, host channel, tool runner), pipeline/ and
// viewers/.
#pragma once

#include <cstdint>
#include <string>

#include "outside/Platform.h"

namespace zv {

class IniFile;

// A snapshot of the settings, filled anew by ReadTeXSystem whenever a setting is needed.
struct TTeXSystem {
    bool IsTeXLive = false;
    std::string UpdateURL;
    std::string SystemName;
    std::string SystemTitle;
    std::string PdfViewer;
    bool ClosePdfOnBuild = false;
    std::string FontConfigFile;
};

// Host message codes.
inline constexpr int kHostStatus = 10;
inline constexpr int kHostDocument = 20;

// Built-in help addresses.
inline constexpr const char* kTeXLiveHelpUrl = "https://tug.org/texlive/doc.html";
inline constexpr const char* kUpdateUrl = "https://tug.org/texlive/pkginstall.html";

class TTeX {
  public:
    // Create: every field empty, then SetDocument("").
    explicit TTeX(const Platform& platform);
    virtual ~TTeX() = default;
    TTeX(const TTeX&) = delete;
    TTeX& operator=(const TTeX&) = delete;

    // Document context.
    void SetDocument(const std::string& name);
    std::string GuessMainProject(const std::string& name);
    std::string QuotePath(const std::string& path) const;

    // Host message channel.
    virtual void SendMessage_COPYDATA(WindowHandle target, int code, const std::string& text);
    void LogCommand(const std::string& program, const std::string& params);

    // Tool runner.
    void RunTool(const std::string& extension, const std::string& program,
                 const std::string& parameters, bool wait, bool show, bool log);
    void Run(const std::string& extension, const std::string& program,
             const std::string& parameters, bool wait);
    std::string CaptureOutput(const std::string& commandLine);
    std::string FindAssociatedProgram(const std::string& file);

    // Settings.
    std::string SettingsFileName() const;
    void ReadTeXSystem(TTeXSystem& record);

    // Build steps, sequences and log inspection.
    void RunBuildStep(std::uint8_t code);
    bool LogCheckWanted();
    void QuickView(std::uint8_t engine, int line, int column);
    void FinalBuild(std::uint8_t mode);
    bool CheckMissingFiles();

    // Viewers, forward search, closing viewers.
    void OpenViewer(std::uint8_t kind);
    void ViewPdf(std::uint8_t mode, std::int32_t line, std::int32_t column);
    void SumatraForwardSearch(std::int32_t line, std::int32_t column);
    std::string LocateSumatraPdf();
    std::string SourcePathForPdf() const;
    // Asks the desktop viewer `program` (zathura, okular, evince or qpdfview) to show the line.
    void SyncViewerForwardSearch(const std::string& program, std::int32_t line,
                                 std::int32_t column);
    void CloseAcrobatDocument();
    void CloseProgramsByName(const std::string& name);

    // Maintenance.
    void RunMaintenance(std::uint8_t kind);
    void RebuildFontCache();
    void CheckFontConfig(const std::string& path);
    void MakeBoundingBoxes();
    void ExtractBoundingBoxes(const std::string& extension);
    std::string BoundingBoxFileName(const std::string& name) const;
    void MakeKoreanIndex();

    // Fields, in declared order.
    std::string FileName;
    std::string QuotedFileName;
    std::string BaseName;
    std::string WorkDir;
    std::string PdfFileName;
    std::string EditedFile;
    bool Landscape = false;
    std::uint8_t EngineMode = 0;
    WindowHandle HostWindow = 0;
    bool CheckLogs = false;
    bool Busy = false;
    std::string FontConfigFile;

  private:
    void LaunchTool(const std::string& program, const std::string& parameters, bool wait,
                    bool show);
    void ExecAndWait(const std::string& program, const std::string& parameters, bool show);
    // CaptureOutput, with its message boxes only when `reportFailure` is set.
    std::string Capture(const std::string& commandLine, bool reportFailure);
    std::string InputFileToTest(const std::string& extension) const;
    bool FitsOnCommandLines(const std::string& path);
    void ReadFontConfig(TTeXSystem& record);
    void WriteMissingKey(IniFile& ini, const std::string& key, const std::string& value);
    std::string HomeDirectory() const;
    std::string UserSettingsDirectory() const;
    // A file in the distribution's program directory (VELT_BIN), as a full path.
    std::string DistributionFile(const std::string& name) const;

    void ShowHandedPdf(const std::string& pdf);
    void ShowPdfViewer();
    void ShowDviViewer();
    void ReleasePdf();

    // Decisions of the build steps.
    bool SyncTeXWanted();
    bool LogFormatIsPdf();
    bool MetaPostUsesLatex();
    void WarnUnicode(const std::string& text);

    // Path helpers in the file system's style, against the current directory.
    std::string Absolute(const std::string& path) const;
    PathStyle Style() const { return platform_.files.style(); }

    Platform platform_;
    // The settings file whose missing keys could not be written, once that was reported.
    std::string unwritableSettings_;
    // A fontconfig lookup has failed (and its message boxes, if any, were shown).
    bool fontConfigLookupFailed_ = false;
};

}  // namespace zv
