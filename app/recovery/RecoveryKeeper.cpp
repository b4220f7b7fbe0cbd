// When copies are taken, and the window's moments that remove them.
#include "app/recovery/RecoveryKeeper.h"

#include <QStatusBar>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "outside/Failure.h"

namespace zv {

namespace {

// The status bar timeout is in milliseconds, so a failure stays shown for ten seconds.
constexpr int kFailureShownFor = 10000;
// This extra room beyond the text's length is asked of the writer so that typing after the first
// copy rarely outgrows the buffer.
constexpr std::size_t kRoomToType = 64 * 1024;

void showFailure(TEditor_F& window, const std::string& failure) {
    window.StatusBarMain->showMessage(QString::fromStdString(failure), kFailureShownFor);
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(TEditor_F& window, const std::string& folder) : window_(window) {
    // With no folder, store_ stays null and keeping() is false, so the public methods return early
    // and neither the timer nor the edit signal is connected.
    if (folder.empty()) {
        return;
    }
    try {
        store_ = std::make_unique<RecoveryStore>(folder);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "zuvevaraderi: %s\n", failure.what());
        showFailure(window_, failure.what());
        return;
    }
    // The writer reports on its own thread. A queued invocation runs written() on this object's
    // thread and gives the buffer back for reuse.
    writer_ = std::make_unique<CopyWriter>(*store_, [this](std::string text, std::string failure) {
        auto buffer = std::make_shared<std::string>(std::move(text));
        QMetaObject::invokeMethod(
            this, [this, buffer, failure] { written(std::move(*buffer), failure); },
            Qt::QueuedConnection);
    });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::due);
    connect(window_.SynEditFile, &EditorControl::userEdited, this, &RecoveryKeeper::edited);
}

RecoveryKeeper::~RecoveryKeeper() {
    // A write happens only when an edit is pending and the window still counts the text unsaved.
    if (keeping() && firstEdit_ && window_.hasUnwrittenEdits()) {
        std::string text;
        window_.SynEditFile->copyText(text);
        writer_->write(header(), std::move(text), std::move(adopted_));
    }
}

// Called for every edit, so it mostly notes the time.
void RecoveryKeeper::edited() {
    lastEdit_ = Clock::now();
    // Only the first edit since the last copy starts the timer. Later edits move lastEdit_, and
    // due() reschedules from it.
    if (!firstEdit_) {
        firstEdit_ = lastEdit_;
        timer_.start(kPause);
        prepareBuffer();
    }
}

// The first copy of a big text would otherwise wait for fresh memory on the window's thread.
void RecoveryKeeper::prepareBuffer() {
    const auto length = static_cast<std::size_t>(
        window_.SynEditFile->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // This is skipped while the writer holds the buffer. For an 800000-byte text it asks for
    // 800000 + 100000 + 65536 = 965536 bytes.
    if (!writing_ && buffer_.capacity() < length) {
        writing_ = true;
        writer_->prepare(length + length / 8 + kRoomToType);
    }
}

// A copy at once: for text that became unsaved without typing.
void RecoveryKeeper::soon() {
    // Setting lastEdit_ back by kPause makes due() find the pause already over, so a copy is taken
    // on the next turn of the event loop.
    lastEdit_ = Clock::now() - kPause;
    firstEdit_ = lastEdit_;
    timer_.start(0);
}

void RecoveryKeeper::cancel() {
    firstEdit_.reset();
    timer_.stop();
}

void RecoveryKeeper::due() {
    if (!firstEdit_) {
        return;
    }
    const auto now = Clock::now();
    // Edits at 0, 300 and 600 ms give min(600+400, 0+1500), so the copy is due at 1000 ms.
    const auto at = std::min(lastEdit_ + kPause, *firstEdit_ + kLongest);
    if (now < at) {
        timer_.start(std::chrono::ceil<std::chrono::milliseconds>(at - now));
    } else if (!writing_) {  // else taken when the copy in hand is written
        take();
    }
}

void RecoveryKeeper::take() {
    // firstEdit_ is reset before the check, so any later edit starts a new cycle.
    firstEdit_.reset();
    if (!window_.hasUnwrittenEdits()) {
        return;
    }
    window_.SynEditFile->copyText(buffer_);
    writing_ = true;
    writer_->write(header(), std::move(buffer_), std::move(adopted_));
    // After the move, adopted_ is in a valid but unspecified state, and clear makes it surely
    // empty.
    adopted_.clear();
}

void RecoveryKeeper::written(std::string buffer, const std::string& failure) {
    buffer_ = std::move(buffer);
    writing_ = false;
    // Only the first of a run of failures is shown. The call to due() then takes a copy that
    // waited for the writer.
    if (!failure.empty() && !failing_) {
        showFailure(window_, failure);
    }
    failing_ = !failure.empty();
    due();
}

CopyHeader RecoveryKeeper::header() const {
    CopyHeader header;
    header.source = window_.shownFile();
    // An encoding is recorded only for a text that has a source file.
    header.encoding = header.source.empty() ? std::string() : encoding_;
    header.lineBreak = window_.lineBreak();
    header.caretLine = window_.SynEditFile->caretLine();
    header.takenNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return header;
}

void RecoveryKeeper::loaded(const std::string& path, std::string encoding) {
    if (!keeping()) {
        return;
    }
    encoding_ = std::move(encoding);
    cancel();
    writer_->remove();
    for (CopyClaim& claim : orphansOf(path)) {
        // A claim is kept when it is not newer than its file, when the window already has unsaved
        // edits, or when the offer is declined or fails.
        if (!newerThanSource(claim.header()) || window_.hasUnwrittenEdits() || !offer(claim)) {
            keep(std::move(claim));
        }
    }
}

void RecoveryKeeper::saved(const std::string& path, std::string encoding) {
    if (!keeping()) {
        return;
    }
    encoding_ = std::move(encoding);
    // If the window still counts the text unsaved, the copy is refreshed at once instead of
    // removed.
    if (window_.hasUnwrittenEdits()) {
        soon();
        return;
    }
    cancel();
    std::vector<CopyClaim> gone = std::exchange(adopted_, {});
    std::ranges::move(keptOf(path), std::back_inserter(gone));
    writer_->remove(std::move(gone));
}

// The command that asked may still fail and leave the text as it was: then it gets a copy again.
void RecoveryKeeper::discarded(const std::string& source) {
    if (!keeping()) {
        return;
    }
    cancel();
    std::vector<CopyClaim> gone = std::exchange(adopted_, {});
    if (!source.empty()) {
        std::ranges::move(keptOf(source), std::back_inserter(gone));
    }
    writer_->remove(std::move(gone));
    // The zero delay lets the check see the window's state after the discarding command has
    // finished.
    QTimer::singleShot(0, this, [this] {
        if (window_.hasUnwrittenEdits()) {
            soon();
        }
    });
}

}  // namespace zv
