// The problems of the builds. When a TeX run that the editor started ends (waited for, or F6's
// run on its console), the document's log is read, and its problems fill the "Problems" tab
// beside the console, the counts in the status bar ("2 errors, 5 warnings") and the markers in
// the editor's margin; a build without problems empties them. Choosing a problem (Enter or a
// double-click in the list, F4 and Shift+F4 for the next and the previous one) takes the caret
// to its line, in another file of the document after the same question as Open.
//
// It also knows which documents are still being built by a TeX run that nobody waits for.
#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "outside/Platform.h"
#include "texlog/Problem.h"

class QDockWidget;
class QLabel;

namespace zv {

class ConsolePane;
class ProblemList;
class ProblemMarkers;
class TEditor_F;

class BuildProblems : public QObject {
    Q_OBJECT

  public:
    // Puts the tab beside `consoleDock`, the counts in the status bar and the keys on `window`.
    BuildProblems(TEditor_F& window, ConsolePane& console, QDockWidget& consoleDock);

    // Whether a TeX run that nobody waits for still builds `document`.
    bool buildRunning(const std::string& document) const;
    // The margin's markers for the file the editor shows now; call it whenever its text was
    // replaced (a load, New).
    void markShownFile();

  private:
    struct TeXRun {
        std::string document;
        bool waited = false;
    };

    void toolStarted(const WatchedTool& tool);
    void toolEnded(const WatchedTool& tool);
    void readLog(const std::string& document);
    void showCounts(bool logRead);
    void choose(int row);
    void step(int rows);
    std::string normalized(const std::string& path) const;
    PathStyle style() const;

    TEditor_F& window_;
    QDockWidget* dock_;
    ProblemList* list_;
    QLabel* counts_;
    ProblemMarkers* markers_;
    std::map<std::uint64_t, TeXRun> runs_;
    std::vector<texlog::Problem> problems_;
    std::vector<std::string> files_;  // each problem's file, as a full path
};

}  // namespace zv
