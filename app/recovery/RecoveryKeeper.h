// Keeps a recovery copy of the main window's text while it has unsaved edits, and offers the
// copies of editors that are gone.
//
// A copy is taken a moment after typing pauses, and at least every kLongest while it goes on:
// the window's thread only copies the text into a buffer used again each time; the writer's
// thread writes it. A save or an answered discard removes the copy. Without a folder (or when
// it cannot be had) the keeper does nothing.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recovery/CopyWriter.h"
#include "app/recovery/RecoveryStore.h"

namespace zv {

class TEditor_F;

class RecoveryKeeper : public QObject {
    Q_OBJECT

  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPause{400};
    static constexpr std::chrono::milliseconds kLongest{1500};

    RecoveryKeeper(TEditor_F& window, const std::string& folder);
    // A copy of edits not yet copied is written before the keeper goes.
    ~RecoveryKeeper() override;

    // The window shows a file just read: copies of it newer than the file are offered.
    void loaded(const std::string& path, std::string encoding);
    // The text was written to `path`; its copy goes unless the window still counts it unsaved.
    void saved(const std::string& path, std::string encoding);
    // The user chose to throw away the text of `source` (empty: a text never saved).
    void discarded(const std::string& source);
    // After the start-up file: copies of text never saved, and with no start-up file every copy
    // whose editor is gone, until one is taken.
    void offerAtStart();

    bool keeping() const { return store_ != nullptr; }

  private:
    void edited();
    void prepareBuffer();
    void soon();
    void cancel();
    void due();
    void take();
    void written(std::string buffer, const std::string& failure);
    CopyHeader header() const;

    // The copies of `source` whose editors are gone, claimed; the others are left.
    std::vector<CopyClaim> orphansOf(const std::string& source);
    // The kept copies of `source`, no longer kept.
    std::vector<CopyClaim> keptOf(const std::string& source);
    // Asks whether to take the copy; taken, it is the window's text, kept until its own is written.
    bool offer(CopyClaim& claim);
    void keep(CopyClaim claim);

    TEditor_F& window_;
    std::unique_ptr<RecoveryStore> store_;
    std::vector<CopyClaim> kept_;     // declined or older than their file; go with its save
    std::vector<CopyClaim> adopted_;  // taken into the editor; go once its own copy is written
    std::unique_ptr<CopyWriter> writer_;
    QTimer timer_;
    std::optional<Clock::time_point> firstEdit_;  // the first edit not yet in a copy
    Clock::time_point lastEdit_;
    std::string encoding_;
    std::string buffer_;
    bool writing_ = false;  // the buffer is with the writer
    bool failing_ = false;
};

}  // namespace zv
