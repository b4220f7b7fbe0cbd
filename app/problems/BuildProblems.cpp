/*
 * Ties the console's watched tools to the Problems tab, the status-bar counts and the editor's
 * margin markers. toolStarted records a TeX run, as judged by runsTeX, under its tool id together
 * with the session's document. toolEnded drops that record and calls readLog, which parses the
 * document's .log and refills problems_ and files_, two vectors kept index for index. The list,
 * the counts and the markers are all rebuilt from those two vectors. choose and step look a
 * problem up by the list's row number, which is that same index.
 */
#include "app/problems/BuildProblems.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>

#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/editor/ProblemMarkers.h"
#include "app/problems/ProblemList.h"
#include "app/problems/TeXRuns.h"
#include "app/window/Editor_U.h"
#include "texlog/TeXLog.h"

namespace zv {

namespace {

// Gives the singular for exactly 1 and the plural otherwise, so 0 gives "0 errors" and 1 gives "1
// error".
QString counted(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// The action is parented to the window and added to it, so it lives as long as the window and its
// shortcut belongs to the window rather than to the list.
QAction* keyAction(TEditor_F& window, const char* name, const QKeySequence& key) {
    auto* action = new QAction(&window);
    action->setObjectName(name);
    action->setShortcut(key);
    window.addAction(action);
    return action;
}

}  // namespace

BuildProblems::BuildProblems(TEditor_F& window, ConsolePane& console, QDockWidget& consoleDock)
    : QObject(&window),
      window_(window),
      dock_(new QDockWidget("Problems", &window)),
      list_(new ProblemList(dock_)),
      counts_(new QLabel(&window)),
      markers_(new ProblemMarkers(*window.SynEditFile)) {
    dock_->setObjectName("ProblemsDock");
    // The tab takes the console dock's features, so the two can be closed, moved or floated alike.
    dock_->setFeatures(consoleDock.features());
    dock_->setWidget(list_);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock_);
    // Raising the console after tabifying keeps it the visible tab at start; the problems tab
    // comes forward only on errors or through F4.
    window.tabifyDockWidget(&consoleDock, dock_);
    consoleDock.raise();
    counts_->setObjectName("ProblemCounts");
    window.StatusBarMain->addPermanentWidget(counts_);

    connect(&console, &ConsolePane::watchedToolStarted, this, &BuildProblems::toolStarted);
    connect(&console, &ConsolePane::watchedToolEnded, this,
            [this](const WatchedTool& tool, const ToolExit&) { toolEnded(tool); });
    // After a choice, focus goes back to the editor, so typing continues at the problem's line.
    connect(list_, &ProblemList::problemChosen, this, [this](int row) {
        choose(row);
        window_.SynEditFile->setFocus();
    });
    connect(keyAction(window, "ProblemNext", Qt::Key_F4), &QAction::triggered, this,
            [this] { step(1); });
    connect(keyAction(window, "ProblemPrevious", Qt::SHIFT | Qt::Key_F4), &QAction::triggered, this,
            [this] { step(-1); });
}

// Only runs that nobody waits for count; a run recorded with waited set is skipped.
bool BuildProblems::buildRunning(const std::string& document) const {
    return std::any_of(runs_.begin(), runs_.end(), [&](const auto& run) {
        return !run.second.waited && run.second.document == document;
    });
}

// The session's document when the run starts is the one it builds.
void BuildProblems::toolStarted(const WatchedTool& tool) {
    // A tool that is not a TeX run, or that starts while no TeX document is open in the session,
    // is not recorded, so its end reads no log.
    if (runsTeX(tool.commandLine) && window_.context().TheTeX) {
        runs_[tool.id] = {window_.context().TheTeX->FileName, tool.waited};
    }
}

void BuildProblems::toolEnded(const WatchedTool& tool) {
    const auto run = runs_.find(tool.id);
    if (run == runs_.end()) {
        return;
    }
    // The document is copied out before erase, because erasing invalidates the iterator it is read
    // through.
    const std::string document = run->second.document;
    runs_.erase(run);
    readLog(document);
}

PathStyle BuildProblems::style() const {
    return window_.context().platform.files.style();
}

std::string BuildProblems::normalized(const std::string& path) const {
    // Resolves against an empty base, so the document and the shown file get paths of the same
    // form for the comparison in markShownFile.
    return absolutePath(style(), {}, path);
}

void BuildProblems::readLog(const std::string& document) {
    const FileSystem& files = window_.context().platform.files;
    const std::string folder = directoryPart(style(), document);
    const auto inFolder = [&](std::string_view name) {
        return absolutePath(style(), folder, name);
    };
    // Both vectors are cleared before the read, so a missing or unreadable log leaves an empty
    // list, no marks and "no log" rather than the last build's problems.
    problems_.clear();
    files_.clear();
    bool logRead = true;
    try {
        const auto log = files.readContents(changeExtension(style(), document, ".log"));
        // Names in the log are checked against the document's folder: for /a/main.tex, the name
        // ch1.tex is looked up as /a/ch1.tex.
        problems_ = texlog::parseTeXLog(
            log->bytes(), [&](std::string_view name) { return files.fileExists(inFolder(name)); });
    } catch (const std::exception&) {
        logRead = false;
    }
    QStringList shownNames;
    // Paths under the document's folder are shown without it, so with the folder /a,
    // /a/sub/ch1.tex shows as sub/ch1.tex; files elsewhere show in full.
    const std::string prefix = joinPath(style(), folder, "");
    for (const texlog::Problem& problem : problems_) {
        // A problem that the log gives no file for is put on the document itself, which keeps
        // files_ index-aligned with problems_.
        files_.push_back(problem.file.empty() ? normalized(document) : inFolder(problem.file));
        const std::string& file = files_.back();
        shownNames.append(
            QString::fromStdString(file.starts_with(prefix) ? file.substr(prefix.size()) : file));
    }
    list_->showProblems(problems_, shownNames);
    showCounts(logRead);
    markShownFile();
    // Only errors bring the tab forward; warnings alone leave whichever tab was up.
    if (texlog::countProblems(problems_).errors > 0) {
        dock_->raise();
    }
}

void BuildProblems::showCounts(bool logRead) {
    const texlog::ProblemCounts counts = texlog::countProblems(problems_);
    counts_->setText(logRead ? counted(counts.errors, "error", "errors") + ", " +
                                   counted(counts.warnings, "warning", "warnings")
                             : QStringLiteral("no log"));
}

void BuildProblems::markShownFile() {
    // The shown file is normalized the same way as the document in readLog, so both sides of the
    // comparison below have the same form.
    const std::string shown =
        window_.shownFile().empty() ? std::string() : normalized(window_.shownFile());
    std::vector<ProblemMarkers::Mark> marks;
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        const texlog::Problem& problem = problems_[i];
        // A problem without a line (0 or less) gets no margin mark.
        if (problem.line > 0 && files_[i] == shown) {
            QString message = QString::fromStdString(problem.message);
            marks.push_back(
                {problem.line, problem.severity == texlog::Severity::Error, std::move(message)});
        }
    }
    markers_->show(marks);
}

// The list may change while the question about unsaved text is open: the place is taken first.
void BuildProblems::choose(int row) {
    // A row outside the current problems, such as -1 for an item that is not in the list, is
    // ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= problems_.size()) {
        return;
    }
    const std::string file = files_[row];
    const int line = std::max(problems_[row].line, 1);
    window_.goToSource(file, line);
}

void BuildProblems::step(int rows) {
    // moveBy answers -1 only for an empty list, so F4 with no problems does nothing; otherwise the
    // tab is raised so that the chosen row is visible.
    const int row = list_->moveBy(rows);
    if (row >= 0) {
        dock_->raise();
        choose(row);
    }
}

}  // namespace zv
