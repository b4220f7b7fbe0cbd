#include "app/print/PrintJob.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>
#include <QElapsedTimer>
#include <QMarginsF>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>

#include "app/editor/TeXHighlighter.h"

namespace zv {
namespace {

using Sci = QsciScintillaBase;

// Margins in millimetres: left, top, right, bottom.
const QMarginsF kMargins(25, 25, 15, 25);
// The body font is the editor's, this much smaller (in Scintilla's hundredths of a point).
constexpr long kSmallerBy = 100;
constexpr long kSmallestSize = 100;
// A slice of printing between two turns of the event loop.
constexpr qint64 kSliceMilliseconds = 10;
// The print document is given the copied text this far ahead of the page being printed, at least:
// far more than any page can hold.
constexpr std::size_t kFeedAhead = 1024 * 1024;

QString printerDescription(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return QString("the file %1").arg(printer.outputFileName());
    }
    return QString("the printer %1").arg(printer.printerName());
}

}  // namespace

PrintJob::PrintJob(std::unique_ptr<QsciPrinter> printer, QsciScintilla& editor, bool selectionOnly,
                   QObject* parent)
    : QObject(parent), printer_(std::move(printer)), document_(std::make_unique<QsciScintilla>()) {
    document_->setUtf8(true);
    for (int margin = 0; margin < 5; ++margin) {
        document_->setMarginWidth(margin, 0);
    }
    copyText(editor, selectionOnly);
    copyStyles(editor);
    document_->SendScintilla(Sci::SCI_SETTABWIDTH, editor.SendScintilla(Sci::SCI_GETTABWIDTH));
    printer_->setWrapMode(QsciScintilla::WrapWord);
    printer_->setMagnification(0);
    document_->SendScintilla(Sci::SCI_SETPRINTMAGNIFICATION, printer_->magnification());
    document_->SendScintilla(Sci::SCI_SETPRINTWRAPMODE, static_cast<long>(printer_->wrapMode()));
    document_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, Sci::SC_PRINT_COLOURONWHITE);
    length_ = pending_.empty() ? document_->SendScintilla(Sci::SCI_GETLENGTH)
                               : static_cast<long>(pending_.size());
    reverse_ = printer_->pageOrder() == QPrinter::LastPageFirst;
    copies_ = printer_->supportsMultipleCopies() ? 1 : std::max(1, printer_->copyCount());
    measuredEnd_ = length_;
}

PrintJob::~PrintJob() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

// The whole text of a TeX document is coloured as it is printed, by a highlighter of its own, so
// that a long document is not coloured all at once before the first page. A selection, or a text
// in another highlighter, takes the editor's colours along with the text.
void PrintJob::copyText(QsciScintilla& editor, bool selectionOnly) {
    long from = 0;
    long to = editor.SendScintilla(Sci::SCI_GETLENGTH);
    if (selectionOnly) {
        from = editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
        to = editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
        if (from >= to) {
            empty_ = true;
            return;
        }
    }
    if (!selectionOnly && qobject_cast<TeXHighlighter*>(editor.lexer()) != nullptr) {
        document_->setLexer(new TeXHighlighter(document_.get()));
        const auto* text =
            static_cast<const char*>(editor.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
        pending_.assign(text, static_cast<std::size_t>(to));
        return;
    }
    document_->SendScintilla(Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
    const long styled = editor.SendScintilla(Sci::SCI_GETENDSTYLED);
    if (styled < to) {
        editor.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(styled), to);
    }
    std::string cells(2 * static_cast<std::size_t>(to - from) + 2, '\0');
    editor.SendScintilla(Sci::SCI_GETSTYLEDTEXT, from, to, cells.data());
    document_->SendScintilla(Sci::SCI_ADDSTYLEDTEXT, static_cast<uintptr_t>(2 * (to - from)),
                             cells.data());
}

// Every style as the editor shows it, its font 1 point smaller.
void PrintJob::copyStyles(const QsciScintilla& editor) {
    for (unsigned long style = 0; style <= Sci::STYLE_MAX; ++style) {
        char font[256] = {};
        if (editor.SendScintilla(Sci::SCI_STYLEGETFONT, style, static_cast<void*>(font)) <
            static_cast<long>(sizeof font)) {
            document_->SendScintilla(Sci::SCI_STYLESETFONT, static_cast<uintptr_t>(style), font);
        }
        const long size = editor.SendScintilla(Sci::SCI_STYLEGETSIZEFRACTIONAL, style);
        document_->SendScintilla(Sci::SCI_STYLESETSIZEFRACTIONAL, style,
                                 std::max(kSmallestSize, size - kSmallerBy));
        for (const auto& [get, set] : {
                 std::pair{Sci::SCI_STYLEGETWEIGHT, Sci::SCI_STYLESETWEIGHT},
                 std::pair{Sci::SCI_STYLEGETITALIC, Sci::SCI_STYLESETITALIC},
                 std::pair{Sci::SCI_STYLEGETUNDERLINE, Sci::SCI_STYLESETUNDERLINE},
                 std::pair{Sci::SCI_STYLEGETFORE, Sci::SCI_STYLESETFORE},
                 std::pair{Sci::SCI_STYLEGETBACK, Sci::SCI_STYLESETBACK},
                 std::pair{Sci::SCI_STYLEGETEOLFILLED, Sci::SCI_STYLESETEOLFILLED},
                 std::pair{Sci::SCI_STYLEGETCHARACTERSET, Sci::SCI_STYLESETCHARACTERSET},
                 std::pair{Sci::SCI_STYLEGETVISIBLE, Sci::SCI_STYLESETVISIBLE},
             }) {
            document_->SendScintilla(set, style, editor.SendScintilla(get, style));
        }
    }
}

void PrintJob::start() {
    printer_->setFullPage(false);
    printer_->setPageMargins(kMargins, QPageLayout::Millimeter);
    if (!painter_.begin(printer_.get())) {
        throw PrintError("Cannot print to " + printerDescription(*printer_).toStdString() + ".");
    }
    bool first = true;
    if (printWhile([&first] { return std::exchange(first, false); })) {
        scheduleNext();
    }
}

void PrintJob::finish() {
    printWhile([this] { return !done_; });
}

void PrintJob::scheduleNext() {
    QTimer::singleShot(0, this, [this] {
        if (done_) {
            return;
        }
        QElapsedTimer slice;
        slice.start();
        if (printWhile([&slice] { return slice.elapsed() < kSliceMilliseconds; })) {
            scheduleNext();
        }
    });
}

bool PrintJob::printWhile(const std::function<bool()>& more) {
    try {
        while (more()) {
            if (!step()) {
                end({});
                return false;
            }
        }
    } catch (const PrintError& failure) {
        end(QString::fromStdString(failure.what()));
        return false;
    }
    return true;
}

bool PrintJob::step() {
    while (copy_ < copies_) {
        if (!reverse_) {
            if (position_ < length_) {
                printPage(position_, length_, true, position_);
                return true;
            }
        } else if (position_ < length_) {
            // Measure the pages first; print them last first once all are known.
            pageStarts_.push(position_);
            printPage(position_, length_, false, position_);
            return true;
        } else if (!pageStarts_.isEmpty()) {
            const long start = pageStarts_.pop();
            long next = 0;
            printPage(start, measuredEnd_, true, next);
            measuredEnd_ = start;
            return true;
        }
        ++copy_;
        position_ = 0;
        measuredEnd_ = length_;
    }
    return false;
}

// The copied text goes into the print document a piece at a time, whole lines, ahead of what is
// printed, so that a long text is not all taken in before the first page.
void PrintJob::feed(long upTo) {
    const auto wanted = static_cast<std::size_t>(std::max(0L, upTo));
    if (fed_ >= pending_.size() || wanted <= fed_) {
        return;
    }
    const std::size_t lineEnd = pending_.find('\n', std::min(wanted, pending_.size()));
    const std::size_t end = lineEnd == std::string::npos ? pending_.size() : lineEnd + 1;
    document_->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(end - fed_),
                             pending_.data() + fed_);
    fed_ = end;
    if (fed_ == pending_.size()) {
        pending_ = std::string();  // all given: the copy is not needed any more
        fed_ = 0;
    }
}

void PrintJob::printPage(long from, long to, bool render, long& next) {
    feed(from + static_cast<long>(kFeedAhead));
    to = std::min(to, document_->SendScintilla(Sci::SCI_GETLENGTH));
    QRect area(0, 0, printer_->width(), printer_->height());
    if (render) {
        if (needNewPage_ && !printer_->newPage()) {
            throw PrintError("Cannot go on printing to " +
                             printerDescription(*printer_).toStdString() + ".");
        }
        needNewPage_ = true;
    }
    printer_->formatPage(painter_, render, area, pagesPrinted_ + 1);
    const long reached =
        document_->SendScintilla(Sci::SCI_FORMATRANGE, render, &painter_, area, from, to);
    // A page that takes nothing (an area too small for a line) would never end the loop.
    next = reached > from ? reached : to;
    if (render) {
        ++pagesPrinted_;
    }
}

void PrintJob::end(const QString& failure) {
    if (done_) {
        return;
    }
    done_ = true;
    if (painter_.isActive()) {
        painter_.end();
    }
    if (!failure.isEmpty()) {
        emit failed(failure);
    }
    emit finished();
    deleteLater();
}

}  // namespace zv
