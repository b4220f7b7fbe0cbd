// Markers in the editor's margin on the lines that a build reported problems for; resting the
// mouse on a marker shows the messages of its line. The markers move with their lines as the
// text is edited.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace zv {

class EditorControl;

class ProblemMarkers : public QObject {
    Q_OBJECT

  public:
    struct Mark {
        int line = 1;  // 1-based
        bool error = false;
        QString message;
    };

    explicit ProblemMarkers(EditorControl& editor);

    // Replaces the markers; without marks the margin goes.
    void show(const std::vector<Mark>& marks);
    // The messages on `line` (1-based), one a line; empty when it has no marker.
    QString messagesAt(int line) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Placed {
        int handle;
        QString message;
    };

    int lineAtHeight(int y) const;
    bool inMargin(int x) const;

    EditorControl& editor_;
    std::vector<Placed> placed_;
};

}  // namespace zv
