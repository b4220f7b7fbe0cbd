// One printout of the editor's text. The job takes a copy of the text, or of the
// selected part of it, with the editor's colours and its fonts less 1 point, so the user may go on
// editing while it prints. The first page is printed at once; the others follow page by page from
// the event loop, so that a long document never holds the window.
//
// Layout: margins 25 mm left, 15 mm right, 25 mm top and bottom; the colours on a white
// background; long lines wrapped at word boundaries; no line numbers, no header or footer; the
// editor's tab width. Copies the printer does not make itself are printed one after the other.
#pragma once

#include <QObject>
#include <QPainter>
#include <QStack>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class QsciPrinter;
class QsciScintilla;

namespace zv {

class PrintError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PrintJob : public QObject {
    Q_OBJECT

  public:
    // The body text: the editor's whole text, or only what is selected (a partial line prints
    // only its selected part). Nothing to print for an empty selection: see isEmpty().
    PrintJob(std::unique_ptr<QsciPrinter> printer, QsciScintilla& editor, bool selectionOnly,
             QObject* parent = nullptr);
    ~PrintJob() override;

    // The selection was asked for and there is none: the job prints nothing and must not start.
    bool isEmpty() const { return empty_; }
    // Opens the printer and prints the first page; throws PrintError when the printer cannot be
    // opened. The job deletes itself once the last page is printed (or printing failed).
    void start();
    // Prints every page that is left now (tests and the program's end).
    void finish();
    bool done() const { return done_; }
    // Pages printed so far, copies included.
    int pagesPrinted() const { return pagesPrinted_; }

  signals:
    void finished();
    void failed(const QString& message);

  private:
    void copyText(QsciScintilla& editor, bool selectionOnly);
    void copyStyles(const QsciScintilla& editor);
    // Prints (or, for a reverse page order, measures) the next page; false when all is done.
    bool step();
    // Prints page after page while `more` says so; ends the job once the pages are done or
    // printing failed. Returns whether the job goes on.
    bool printWhile(const std::function<bool()>& more);
    void feed(long upTo);
    void printPage(long from, long to, bool render, long& next);
    void scheduleNext();
    void end(const QString& failure);

    std::unique_ptr<QsciPrinter> printer_;
    std::unique_ptr<QsciScintilla> document_;
    std::string pending_;  // copied text not yet in the print document
    std::size_t fed_ = 0;  // how much of it is
    QPainter painter_;
    bool empty_ = false;
    bool done_ = false;
    bool needNewPage_ = false;
    bool reverse_ = false;
    int copies_ = 1;
    int copy_ = 0;
    int pagesPrinted_ = 0;
    long position_ = 0;
    long length_ = 0;
    QStack<long> pageStarts_;  // reverse order: the pages measured, to be printed last first
    long measuredEnd_ = 0;
};

}  // namespace zv
