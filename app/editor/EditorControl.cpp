#include "app/editor/EditorControl.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QByteArray>
#include <QMetaObject>
#include <QScopedValueRollback>

#include "app/editor/Blanks.h"
#include "app/editor/ScrollHint.h"
#include "app/editor/TeXHighlighter.h"

namespace zv {
namespace {

constexpr int kTabWidth = 8;

// Only insertions and deletions are reported: every other kind (styling, line states, markers)
// would reach QScintilla's handlers for nothing, once per styled run.
constexpr int kModificationEvents =
    QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;

}  // namespace

// Around a change of the text that is not the user's: no modification events (so no user edit,
// and none of the copies QScintilla makes of every inserted text), no undo record and, when
// asked, no word wrap, so that a whole new text is wrapped once afterwards, not on the way.
class EditorControl::BulkChange {
  public:
    BulkChange(EditorControl& editor, bool unwrap)
        : editor_(editor), wrap_(editor.wrapMode()), unwrap_(unwrap) {
        editor_.SendScintilla(SCI_SETMODEVENTMASK, 0);
        editor_.SendScintilla(SCI_SETUNDOCOLLECTION, false);
        if (unwrap_) {
            editor_.setWrapMode(WrapNone);
        }
    }
    ~BulkChange() {
        editor_.SendScintilla(SCI_SETUNDOCOLLECTION, true);
        editor_.SendScintilla(SCI_SETMODEVENTMASK, kModificationEvents);
        editor_.updateGutterWidth();
        if (unwrap_) {
            editor_.setWrapMode(wrap_);
        }
    }
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

  private:
    EditorControl& editor_;
    WrapMode wrap_;
    bool unwrap_;
};

EditorControl::EditorControl(QWidget* parent)
    : QsciScintilla(parent),
      tex_(new TeXHighlighter(this)),
      font_(QStringLiteral("Courier New"), 10) {
    configureEditing();
    configureView();
    setHighlighter(nullptr);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int linesAdded, int, int, int, int,
                   int) { onModified(position, type, linesAdded); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &EditorControl::onUpdateUi);
    new ScrollHint(this);
}

void EditorControl::configureEditing() {
    setUtf8(true);
    setEolMode(EolUnix);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, true);
    SendScintilla(SCI_SETMODEVENTMASK, kModificationEvents);
    setAutoIndent(true);
    setTabWidth(kTabWidth);
    setIndentationWidth(kTabWidth);
    setIndentationsUseTabs(false);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);
    setAcceptDrops(true);
    // Alt+Backspace only begins the chord Alt+Backspace, Ctrl+Z; as Ctrl+Z undoes on its own,
    // the chord undoes once and its first key alone does nothing.
    standardCommands()->find(QsciCommand::Undo)->setAlternateKey(0);
    setAttribute(Qt::WA_InputMethodEnabled);
}

void EditorControl::replaceText(const std::string& utf8Lf) {
    {
        BulkChange bulk(*this, true);
        SendScintilla(SCI_CLEARALL);
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(utf8Lf.size()), utf8Lf.data());
        SendScintilla(SCI_EMPTYUNDOBUFFER);
        SendScintilla(SCI_GOTOPOS, 0);
        SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
        SendScintilla(SCI_SETXOFFSET, 0);
    }
    editedLines_.clear();
    emptyLine_ = false;
}

std::string EditorControl::utf8Text() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    std::string text(length, '\0');
    SendScintilla(SCI_GETTEXTRANGE, 0L, length, text.data());
    return text;
}

void EditorControl::clearAll() {
    {
        BulkChange bulk(*this, true);
        SendScintilla(SCI_CLEARALL);
        SendScintilla(SCI_EMPTYUNDOBUFFER);
    }
    editedLines_.clear();
    emptyLine_ = false;
}

void EditorControl::appendLine(const QString& line) {
    QByteArray utf8 = line.toUtf8();
    const bool first = length() == 0 && !emptyLine_;
    emptyLine_ = first && utf8.isEmpty();
    if (!first) {
        utf8.prepend('\n');
    }
    BulkChange bulk(*this, false);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.constData());
}

int EditorControl::textLineCount() const {
    return length() == 0 ? int{emptyLine_} : static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

void EditorControl::onModified(int position, int type, int linesAdded) {
    const int line = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position));
    const bool insertion = (type & SC_MOD_INSERTTEXT) != 0;
    if (insertion) {
        editedLines_.inserted(line, linesAdded);
    } else {
        editedLines_.deleted(line, -linesAdded);
    }
    if (linesAdded != 0) {
        updateGutterWidth();
    }
    if (machineDepth_ > 0) {
        return;
    }
    if ((type & SC_PERFORMED_USER) != 0) {
        editedLines_.mark(line);
        editedLines_.mark(line + (insertion ? linesAdded : 0));
    }
    userEdit();
}

void EditorControl::userEdit() {
    modified_ = true;
    emit userEdited();
}

// Called while Scintilla paints, where the text must not change: the trimming comes after.
void EditorControl::onUpdateUi() {
    if (!trimQueued_ && editedLines_.anyBesides(caretLine() - 1)) {
        trimQueued_ = true;
        QMetaObject::invokeMethod(this, &EditorControl::trimLeftLines, Qt::QueuedConnection);
    }
}

// Trailing blanks go from the lines the user edited once the caret has left them; the text was
// the user's to change, so this is no edit of its own and leaves the modified flag alone.
void EditorControl::trimLeftLines() {
    trimQueued_ = false;
    const QScopedValueRollback trimming(machineDepth_, machineDepth_ + 1);
    for (const int line : editedLines_.takeBesides(caretLine() - 1)) {
        trimTrailingBlanks(line);
    }
}

void EditorControl::trimTrailingBlanks(int line) {
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long textEnd = end;
    while (textEnd > start && isBlank(SendScintilla(SCI_GETCHARAT, textEnd - 1))) {
        --textEnd;
    }
    if (textEnd < end) {
        SendScintilla(SCI_DELETERANGE, textEnd, end - textEnd);
    }
}

}  // namespace zv
