#include "app/editor/EditorControl.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QByteArray>

#include "app/editor/EditorAccessible.h"
#include "app/editor/EditorEvents.h"
#include "app/editor/ScrollHint.h"
#include "app/editor/TeXHighlighter.h"

namespace zv {
namespace {

constexpr int kTabWidth = 8;

// Room for typing after a bulk load: Scintilla sizes its buffers to the text it is given, and
// would otherwise copy the whole text to grow them at one of the first keystrokes.
std::size_t withRoomToType(std::size_t bytes) {
    return bytes + bytes / 16 + 4096;
}

}  // namespace

// Around a change of the text that is not the user's: no modification events (so no user edit),
// no undo record and, when asked, no word wrap, so that a whole new text is wrapped once
// afterwards, not on the way.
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
    installEditorAccessibleFactory();
    configureEditing();
    configureView();
    configureStrikeOut();
    setHighlighter(nullptr);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                onModified(position, type, length);
            });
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
    BulkChange bulk(*this, true);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ALLOCATE, withRoomToType(utf8Lf.size()));
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(utf8Lf.size()), utf8Lf.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
    SendScintilla(SCI_SETXOFFSET, 0);
    forgetEdits();
}

std::string EditorControl::utf8Text() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    std::string text(length, '\0');
    SendScintilla(SCI_GETTEXTRANGE, 0L, length, text.data());
    return text;
}

void EditorControl::clearAll() {
    BulkChange bulk(*this, true);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    forgetEdits();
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

}  // namespace zv
