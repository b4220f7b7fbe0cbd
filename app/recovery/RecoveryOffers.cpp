// Offering the copies of editors that are gone: the question, and taking a copy into the window.
#include <QDateTime>
#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include "app/recovery/RecoveryKeeper.h"
#include "app/window/Editor_U.h"
#include "outside/Failure.h"

namespace zv {

namespace {

constexpr const char* kNeverSaved = "a text never saved";
constexpr std::int64_t kNsPerMs = 1'000'000;

std::string question(const CopyHeader& header) {
    const QString time =
        QDateTime::fromMSecsSinceEpoch(header.takenNs / kNsPerMs).toString("yyyy-MM-dd HH:mm:ss");
    return "Recover the unsaved text of " + (header.source.empty() ? kNeverSaved : header.source) +
           " from " + time.toStdString() + "?";
}

}  // namespace

void RecoveryKeeper::offerAtStart() {
    if (!keeping() || window_.hasUnwrittenEdits()) {
        return;
    }
    const bool fileShown = !window_.shownFile().empty();
    for (CopyClaim& claim : store_->claimOrphans()) {
        const CopyHeader& header = claim.header();
        // The copies of other files wait until their file is opened; stale ones are not offered.
        if ((fileShown && !header.source.empty()) || !newerThanSource(header)) {
            continue;
        }
        if (offer(claim)) {
            return;
        }
        keep(std::move(claim));
    }
}

std::vector<CopyClaim> RecoveryKeeper::orphansOf(const std::string& source) {
    std::vector<CopyClaim> found;
    for (CopyClaim& claim : store_->claimOrphans()) {
        if (claim.header().source == source) {
            found.push_back(std::move(claim));
        }
    }
    return found;
}

std::vector<CopyClaim> RecoveryKeeper::keptOf(const std::string& source) {
    const auto ofSource = [&source](const CopyClaim& claim) {
        return claim.header().source == source;
    };
    const auto others = std::ranges::stable_partition(kept_, std::not_fn(ofSource)).begin();
    std::vector<CopyClaim> found(std::make_move_iterator(others),
                                 std::make_move_iterator(kept_.end()));
    kept_.erase(others, kept_.end());
    return found;
}

void RecoveryKeeper::keep(CopyClaim claim) {
    kept_.push_back(std::move(claim));
}

// Places asked for from outside may change the text while the question is open: the answer is
// then for a text that is no longer shown.
bool RecoveryKeeper::offer(CopyClaim& claim) {
    const CopyHeader& header = claim.header();
    const std::string shown = window_.shownFile();
    Dialogs& dialogs = window_.context().dialogs;
    const BoxAnswer answer = dialogs.message(
        &window_, {BoxKind::Plain, BoxType::Confirmation, BoxButtons::YesNo, question(header), {}});
    if (answer != BoxAnswer::Yes || window_.shownFile() != shown || window_.hasUnwrittenEdits()) {
        return false;
    }
    std::string text;
    try {
        text = claim.readText();
    } catch (const Failure& failure) {
        dialogs.message(&window_,
                        {BoxKind::Plain, BoxType::Error, BoxButtons::Ok, failure.what(), {}});
        return false;
    }
    encoding_ = header.encoding;
    window_.showRecoveredText({std::move(text), header.lineBreak}, header.source, header.caretLine);
    adopted_.push_back(std::move(claim));
    soon();
    return true;
}

}  // namespace zv
