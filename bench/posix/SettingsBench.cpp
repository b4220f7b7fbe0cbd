// Reading the settings record from a real 200-key settings file, after the first call (which
// asks kpsewhich for the fontconfig path once per run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "outside/posix/PosixFileSystem.h"
#include "session/TTeX_U.h"
#include "support/FakePlatform.h"

namespace {

// Writes CR LF lines in binary mode, so the line ends stay as written. The file holds 2 + 4×48 + 4
// = 198 keys in six sections. The folder's fixed name lets create_directories reuse it if it
// already exists.
std::filesystem::path makeSettingsFolder() {
    auto dir = std::filesystem::temp_directory_path() / "zv-settings-bench";
    std::filesystem::create_directories(dir / "plugins" / "config");
    std::ofstream ini(dir / "plugins" / "config" / "Zadirede.ini", std::ios::binary);
    ini << "[Zadirede]\r\nEditorFontName=gulimche\r\nEditorFontSize=11\r\n";
    for (int section = 0; section < 4; ++section) {
        ini << "[Section" << section << "]\r\n";
        for (int key = 0; key < 48; ++key) {
            ini << "Key" << key << "=value number " << key << " of section " << section << "\r\n";
        }
    }
    ini << "[TeXSystem]\r\nInstalledSystem=TEXLIVE\r\nUpdateURL=\r\nuserDefinedPDFViewer=C:\\"
           "Tools\\SumatraPDF.exe\r\nPDFCloseWhenMakePDF=1\r\n";
    return dir;
}

void BM_ReadTeXSystemAfterFirstCall(benchmark::State& state) {
    auto dir = makeSettingsFolder();
    zv::PosixFileSystem files((dir / "zuvevaraderi").string());
    zv::test::FakePlatform fake(zv::PathStyle::Posix);
    zv::Platform platform{files, fake, fake, fake, fake, fake, fake};
    zv::TTeX tex(platform);
    zv::TTeXSystem record;
    // This first call stays outside the timed loop, so its one-time lookup is not measured.
    tex.ReadTeXSystem(record);
    for (auto _ : state) {
        // A fresh record on each iteration means no field is left over from the previous read.
        zv::TTeXSystem fresh;
        tex.ReadTeXSystem(fresh);
        benchmark::DoNotOptimize(fresh);
    }
    // Removes the folder and the file inside it after the run.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadTeXSystemAfterFirstCall)->Unit(benchmark::kMicrosecond);

}  // namespace
