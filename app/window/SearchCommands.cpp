// Find, Search again, Replace and Regular expression. The search semantics live in the
// search unit (app/search); the handlers build its options from the dialogs' flags and apply its
// result to the editor: the selection, the caret, and the replacements as one undo step.
#include "app/editor/EditorControl.h"
#include "app/search/SearchOptions.h"
#include "app/window/Editor_U.h"

namespace zv {

namespace {

using Sci = QsciScintillaBase;

TextPlace textPlace(EditorControl::Place place) {
    return {static_cast<std::size_t>(place.position), static_cast<std::size_t>(place.virtualSpace)};
}

EditorControl::Place editorPlace(TextPlace place) {
    return {static_cast<long>(place.offset), static_cast<long>(place.virtualSpace)};
}

}  // namespace

void TEditor_F::createSearchDialogs() {
    FindDialog = context_.dialogs.createSearchDialog(this, SearchDialogKind::Find, "Find");
    FindDialog->onFind = [this] { invoke(&TEditor_F::FindDialogFind, this); };
    ReplaceDialog = context_.dialogs.createSearchDialog(this, SearchDialogKind::Replace, "Replace");
    ReplaceDialog->onFind = [this] { invoke(&TEditor_F::ReplaceDialogReplace, this); };
    ReplaceDialog->onReplace = ReplaceDialog->onFind;
    RegExDialog =
        context_.dialogs.createSearchDialog(this, SearchDialogKind::Find, "Regular expression");
    RegExDialog->onFind = [this] { invoke(&TEditor_F::RegExDialogFind, this); };
}

// "&Find" fills in the selection of one line, else the word at the caret; "&Search again" only
// shows the dialog with its previous text.
void TEditor_F::menFindClick(QObject* sender) {
    if (sender != nullptr && sender->objectName() == "menFind") {
        if (SynEditFile->hasSelection() &&
            SynEditFile->selectionBegin().line == SynEditFile->selectionEnd().line) {
            FindDialog->setFindText(SynEditFile->selectionText());
        } else {
            FindDialog->setFindText(SynEditFile->wordAt(SynEditFile->caret()));
        }
    }
    FindDialog->execute();
}

void TEditor_F::FindDialogFind(QObject*) {
    const unsigned options = findDialogSearchOptions(FindDialog->options());
    if (runSearch(FindDialog->findText(), {}, options, SearchEngine::Plain) == 0) {
        collapseSelection((options & ssoBackwards) != 0);
    }
}

void TEditor_F::menSearchandRepalceClick(QObject*) {
    ReplaceDialog->execute();
}

void TEditor_F::ReplaceDialogReplace(QObject*) {
    const unsigned options =
        replaceDialogSearchOptions(ReplaceDialog->options(), SynEditFile->hasSelection());
    if (runSearch(ReplaceDialog->findText(), ReplaceDialog->replaceText(), options,
                  SearchEngine::Plain) == 0) {
        collapseSelection((options & ssoBackwards) != 0);
    }
}

// Every showing resets the direction to down and hides the match-case and whole-word boxes.
void TEditor_F::menRegexClick(QObject*) {
    RegExDialog->setOptions(kRegexDialogOptions);
    RegExDialog->execute();
}

// Nothing found leaves the selection and the caret as they are.
void TEditor_F::RegExDialogFind(QObject*) {
    runSearch(RegExDialog->findText(), {}, regexDialogSearchOptions(RegExDialog->options()),
              SearchEngine::Regex);
}

// An invalid regular expression throws before anything changes; the error box shows PCRE2's
// message.
int TEditor_F::runSearch(const QString& search, const QString& replacement, unsigned options,
                         SearchEngine engine) {
    lastSearch_ = SearchCall{search, replacement, options, engine};
    const std::string searchText = search.toStdString();
    const std::string replacementText = replacement.toStdString();
    const auto length = static_cast<std::size_t>(SynEditFile->SendScintilla(Sci::SCI_GETLENGTH));
    const auto* text =
        static_cast<const char*>(SynEditFile->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    const SearchRequest request{length == 0 ? std::string_view() : std::string_view(text, length),
                                textPlace(SynEditFile->anchorPlace()),
                                textPlace(SynEditFile->caretPlace()),
                                searchText,
                                replacementText,
                                options,
                                engine};
    const SearchResult result = searchReplace(request);
    if (result.count == 0) {
        return 0;
    }
    if (!result.edits.empty()) {
        replaceMatches(result.edits, replacementText);
    }
    selectPlaces(result.anchor, result.caret);
    return result.count;
}

// All replacements are one undo step. They are the user's edit as a whole: the modified flag is
// set, but no line counts as typed in, so no trailing blanks go afterwards as a step of their own.
// Matches close to each other are replaced together with the text between them, as one change of
// the editor: a Replace All of many matches makes a few large changes instead of very many small
// ones, and so does its undo.
void TEditor_F::replaceMatches(const std::vector<TextEdit>& edits, const std::string& replacement) {
    constexpr std::size_t kJoinedGap = 4096;
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::string text;
    };
    EditorControl& editor = *SynEditFile;
    const auto* text =
        static_cast<const char*>(editor.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    std::vector<Run> runs;
    for (const TextEdit& edit : edits) {
        if (runs.empty() || edit.offset - runs.back().end >= kJoinedGap) {
            runs.push_back({edit.offset, edit.offset, {}});
        }
        Run& run = runs.back();
        run.text.append(text + run.end, edit.offset - run.end);
        run.text += replacement;
        run.end = edit.offset + edit.length;
    }
    const long events = editor.SendScintilla(Sci::SCI_GETMODEVENTMASK);
    editor.SendScintilla(Sci::SCI_SETMODEVENTMASK, 0L);
    editor.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(run->begin),
                             static_cast<long>(run->end));
        editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(run->text.size()),
                             run->text.c_str());
    }
    editor.SendScintilla(Sci::SCI_ENDUNDOACTION);
    editor.SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(events));
    editor.setModifiedFlag(true);
    unwrittenEdits_ = true;
}

// The selection from anchor to caret, scrolled into view.
void TEditor_F::selectPlaces(TextPlace anchor, TextPlace caret) {
    EditorControl& editor = *SynEditFile;
    editor.selectPlaces(editorPlace(anchor), editorPlace(caret));
    editor.SendScintilla(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(anchor.offset),
                         static_cast<long>(caret.offset));
    editor.SendScintilla(Sci::SCI_SCROLLCARET);
    editor.SendScintilla(Sci::SCI_CHOOSECARETX);
}

// Nothing found: the selection collapses onto its end (forwards) or its begin (backwards), and the
// caret rests there.
void TEditor_F::collapseSelection(bool backwards) {
    const TextPlace place = caretAfterNotFound(textPlace(SynEditFile->anchorPlace()),
                                               textPlace(SynEditFile->caretPlace()), backwards);
    selectPlaces(place, place);
}

}  // namespace zv
