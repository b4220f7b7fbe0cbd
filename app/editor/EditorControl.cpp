#include "app/editor/EditorControl.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QByteArray>

#include "app/editor/BulkChange.h"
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
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        if (largeText_) {
            layOutAnew();
        }
    });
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
    enterLargeText(false);
    SendScintilla(SCI_ALLOCATE, withRoomToType(utf8Lf.size()));
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(utf8Lf.size()), utf8Lf.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
    SendScintilla(SCI_SETXOFFSET, 0);
    forgetEdits();
}

// Each piece goes before the pieces given so far, where Scintilla marks only its own lines for
// wrapping: the text's first piece is all there is to wrap afterwards (and costs little, being
// unstyled). The line numbers are sized while the text is still empty, where a new margin costs
// nothing.
void EditorControl::replaceLargeText(long lines, std::size_t bytes,
                                     const std::function<std::optional<std::string>()>& previous) {
    BulkChange bulk(*this, false);
    SendScintilla(SCI_CLEARALL);
    sizeGutter(lines);
    enterLargeText(true);
    if (bytes > 0) {
        SendScintilla(SCI_ALLOCATE, withRoomToType(bytes));
    }
    try {
        while (const std::optional<std::string> piece = previous()) {
            SendScintilla(SCI_SETTARGETSTART, 0);
            SendScintilla(SCI_SETTARGETEND, 0);
            SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(piece->size()), piece->data());
        }
    } catch (...) {
        SendScintilla(SCI_CLEARALL);
        enterLargeText(false);
        throw;
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
    SendScintilla(SCI_SETXOFFSET, 0);
    forgetEdits();
    SendScintilla(SCI_ENSUREVISIBLE, 0);
}

bool EditorControl::isPristine() const {
    return length() == 0 && !isUndoAvailable() && !isRedoAvailable();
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
    enterLargeText(false);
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
    tex_->forgetFrom(SendScintilla(SCI_GETLINECOUNT) - 1);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.constData());
}

int EditorControl::textLineCount() const {
    return length() == 0 ? int{emptyLine_} : static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

}  // namespace zv
