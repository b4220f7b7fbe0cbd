// Bounding-box files for the images of the document's directory.
#include <algorithm>

#include "outside/TeXPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {
constexpr int kImagesPerCall = 20;
}

// The box file name is the image name with its extension changed to ".bb", so "fig.png" gives
// "fig.bb"; images that differ only in extension share one box file.
std::string TTeX::BoundingBoxFileName(const std::string& name) const {
    return changeExtension(Style(), name, ".bb");
}

void TTeX::MakeBoundingBoxes() {
    // Every entry is listed so that subdirectories can be counted; the "." and ".." entries are
    // left out, so a directory with no real subdirectory never asks.
    auto entries = platform_.files.listDirectory("*");
    auto subDirectories = std::count_if(entries.begin(), entries.end(), [](const DirEntry& e) {
        return e.isDirectory && e.name != "." && e.name != "..";
    });
    // Only with subdirectories present is the user asked; on Yes one recursive command replaces
    // the per-extension passes below, while No falls through to the current directory only.
    if (subDirectories > 0) {
        BoxAnswer answer =
            platform_.ui.showMessage({BoxKind::UnicodeDialog,
                                      BoxType::Confirmation,
                                      BoxButtons::YesNo,
                                      "하위 디렉토리의 그림화일에도 xbb를 실행할까요?",
                                      {}});
        if (answer == BoxAnswer::Yes) {
            Run("", programs::kCmd, programs::kExtractbbEverywhere, false);
            return;
        }
    }
    // The extensions are handled in this order, each with its own batches.
    for (const char* extension : {"jpg", "png", "pdf"}) {
        ExtractBoundingBoxes(extension);
    }
}

void TTeX::ExtractBoundingBoxes(const std::string& extension) {
    const FileSystem& files = platform_.files;
    std::vector<std::string> pending;
    for (const DirEntry& image : files.listDirectory("*." + extension)) {
        // A double quote would close the quotes around the name and hand extractbb options.
        if (image.name.find('"') != std::string::npos) {
            WarnUnicode("A file name with a double quote (\") gets no bounding box: " + image.name);
            continue;
        }
        // An image is queued unless its box file exists and is at least as new; equal times count
        // as up to date.
        std::string boxes = BoundingBoxFileName(image.name);
        // DOS times compared unsigned, so that dates from 2044 on still order correctly.
        bool upToDate = files.fileExists(boxes) &&
                        static_cast<std::uint32_t>(files.modificationTime(boxes)) >=
                            static_cast<std::uint32_t>(files.modificationTime(image.name));
        if (!upToDate) {
            // Each name is quoted and followed by a space, so that names concatenate into one
            // argument list.
            pending.push_back(QuotePath(image.name) + " ");
        }
    }
    std::string batch;
    int count = 0;
    for (const std::string& name : pending) {
        batch += name;
        // Every 20 queued names make one call; with 45 pending, two full calls run here and the
        // last 5 go to the call below.
        if (++count == kImagesPerCall) {
            RunTool("", programs::kExtractbb, batch, true, false, true);
            batch.clear();
            count = 0;
        }
    }
    // An empty batch compares below " ", so no call is made when nothing was pending or the count
    // was an exact multiple of 20.
    if (batch > " ") {
        Run("", programs::kExtractbb, batch, true);
    }
}

}  // namespace zv
