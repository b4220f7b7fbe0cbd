// The editor control of the main window: the document text over QScintilla.
//
// The text is UTF-8 with LF line ends. Lines and columns are 1-based; a line is a line of the
// text (never a row of the word-wrapped display) and a column counts characters (code points),
// including virtual space beyond the end of a line.
#pragma once

#include <Qsci/qsciscintilla.h>
#include <QFont>
#include <QString>

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor/TeXHighlighter.h"

class QsciLexer;

namespace zv {

// A place in the text: 1-based line and column, the column in characters.
struct TextPoint {
    int line = 1;
    int column = 1;

    friend bool operator==(const TextPoint&, const TextPoint&) = default;
};

class EditorControl : public QsciScintilla {
    Q_OBJECT

  public:
    explicit EditorControl(QWidget* parent = nullptr);

    // Replaces the whole text, clears undo and redo, puts the caret on line 1 column 1 and the
    // view at the top. The modified flag is left as it is.
    void replaceText(const std::string& utf8Lf);
    // The same for a large text, handed over in pieces from its end to its start: `previous`
    // answers the piece before those it gave, nothing at the text's start. `lines` and `bytes`
    // (both 0 when unknown) size the line numbers and the text's room beforehand. Such a text is
    // laid out only where it is shown (see paintEvent). When `previous` throws, the text is left
    // empty and the exception passed on.
    void replaceLargeText(long lines, std::size_t bytes,
                          const std::function<std::optional<std::string>()>& previous);
    // No text, and nothing to undo or redo.
    bool isPristine() const;
    std::string utf8Text() const;
    // The text into `into`, whose memory is used again: copied from around the gap of the
    // editor's buffer, so nothing in the editor moves.
    void copyText(std::string& into) const;
    // Empties the text and its undo and redo history; the modified flag is left as it is.
    void clearAll();
    // Appends one line; the first line appended to an empty text becomes line 1. Not undoable,
    // and the modified flag is left as it is.
    void appendLine(const QString& line);
    // The number of lines of the text: 0 for an empty text.
    int textLineCount() const;

    // Set by every edit of the user (typing, paste, cut, delete, undo, redo, drag and drop),
    // never by the bulk operations above; cleared only through setModifiedFlag.
    //
    // A line the user edits keeps no trailing blanks: they go within the same edit (and its undo
    // step), and a caret that stood in them stays where it was, in the virtual space beyond the
    // line's end. A blank typed at the end of a line only moves the caret there; text typed
    // beyond the end brings its blanks along. Undo and redo never trim, and lines the user has
    // not edited keep their blanks.
    bool modifiedFlag() const { return modified_; }
    void setModifiedFlag(bool modified) { modified_ = modified; }

    int caretLine() const;
    int caretColumn() const;
    TextPoint caret() const { return {caretLine(), caretColumn()}; }
    // Moves the caret (dropping any selection) and scrolls it into view. Lines beyond the text
    // stop at the last line; columns beyond the end of a line are virtual space.
    void setCaret(TextPoint point);
    bool hasSelection() const;
    // The selection's earlier and later end; both are the caret without a selection.
    TextPoint selectionBegin() const;
    TextPoint selectionEnd() const;
    // The selected text; unlike QsciScintilla::selectedText() also right after setSelection.
    QString selectionText() const;
    // Selects from anchor to caret; the caret ends at `caret`.
    void setSelection(TextPoint anchor, TextPoint caret);
    // The run of word characters (A-Z, a-z, 0-9, "_") around the character right of `point`;
    // empty when that character is no word character.
    QString wordAt(TextPoint point) const;

    // A place in Scintilla's terms: a byte position and the virtual space beyond it.
    struct Place {
        long position = 0;
        long virtualSpace = 0;

        friend auto operator<=>(const Place&, const Place&) = default;
    };
    // The main selection's caret and anchor.
    Place caretPlace() const;
    Place anchorPlace() const;
    // Selects from anchor to caret, the caret ending at `caret`, without scrolling.
    void selectPlaces(Place anchor, Place caret);

    // The font of the text in every highlighter style (bold styles stay bold), its underline and
    // strikeout included; the text the highlighter draws in plain black takes `colour`.
    void setEditorFont(const QFont& font, const QColor& colour = Qt::black);
    QFont editorFont() const { return font_; }
    QColor textColour() const { return colour_; }
    // Colours the text with `highlighter` (kept by the caller) instead of the TeX highlighter;
    // nullptr goes back to the TeX highlighter.
    void setHighlighter(QsciLexer* highlighter);
    // Keeps Scintilla's line layouts for the lines in view only: QScintilla would keep them for
    // every line of the text while wrapping, and walk all of them on every change.
    void setWrapMode(WrapMode mode) override;

  public slots:
    // Edits of the user, as when chosen from a menu.
    void cut() override;
    void paste() override;

  signals:
    // One signal for each insertion or deletion the user makes. (QsciScintilla's textChanged and
    // linesChanged are not emitted: see kModificationEvents.)
    void userEdited();

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A large text is laid out line by line as it comes into view: before painting, the lines in
    // view that were never laid out are styled and wrapped.
    void paintEvent(QPaintEvent* event) override;
    // A new width is not made a reason to wrap a large text's every line again: only what is in
    // view is laid out anew.
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    class BulkChange;
    class UserEdit;

    void configureEditing();
    void configureView();
    void enterLargeText(bool large);
    void styleCaretLine();
    LineRange linesInView() const;
    bool caretShown() const;
    void layOutLines(LineRange lines);
    void markForWrapping(long first, long count);
    Place selectionEnd(bool caret) const;
    void restoreSelection(Place anchor, Place caret);
    void keepWrapWidth();
    void forgetLayout();
    void layOutAnew();
    void applyFont();
    void configureStrikeOut();
    void strikeOutText();
    bool gutterOutdated() const;
    void updateGutterWidth();
    void sizeGutter(long lines);

    void onModified(int position, int type, int length);
    void userEdit();
    void forgetEdits();
    void onUpdateUi();
    void settle();

    void beginUserEdit();
    void endUserEdit();
    void typingOnly();
    void trackEdit(int position, int type, int length);
    void takePendingInsertion();
    void trimEditedLines();
    bool trimTrailingBlanks(long line);
    bool leavesTrailingBlank(long from, long to, std::string_view inserted) const;
    bool typeText(const QKeyEvent& event);
    bool deleteCharacter(const QKeyEvent& event);
    void realiseVirtualSpace();

    Place place(TextPoint point) const;
    TextPoint point(Place place) const;

    bool handleEditingKey(const QKeyEvent& event);
    void enhancedEnd(bool extendSelection);
    void smartTab();
    bool smartTabDelete();
    void shiftSelectedLines(int direction);
    int smartTabColumn(int line, int caretColumn) const;
    int previousIndentColumn(int line, int caretColumn) const;

    TeXHighlighter* tex_;
    QFont font_;
    QColor colour_ = Qt::black;
    bool strikeOutQueued_ = false;
    bool modified_ = false;
    bool emptyLine_ = false;  // one empty line appended to an empty text
    int machineDepth_ = 0;    // inside the control's own changes (input-method preedit, trimming)
    int gutterDigits_ = 0;
    bool settleQueued_ = false;

    // The user's edit in progress (see UserEdit).
    int editDepth_ = 0;
    bool coalescing_ = false;  // plain typing: no undo group, so that typing undoes in one step
    bool groupOpen_ = false;
    bool undoneOrRedone_ = false;
    bool preediting_ = false;        // an input method's preedit text stands in the text
    std::vector<long> editedLines_;  // in any order, some more than once
    // An insertion whose line count shows only once it is done.
    struct PendingInsertion {
        long line = 0;
        long linesBefore = 0;
    };
    std::optional<PendingInsertion> pendingInsertion_;
    bool largeText_ = false;  // laid out only where shown
    bool laidOut_ = false;    // some line of the large text has been laid out
    int wrapWidth_ = 0;       // the width the large text's lines were laid out for
};

}  // namespace zv
