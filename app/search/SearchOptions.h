// The search option values: the flags the find, replace and regular-expression dialogs report,
// the search options handed to the search operation, and how each handler turns the one into the
// other. Qt-free.
#pragma once

namespace zv {

// Dialog option flags, as the dialogs name them (bit values of the dialog's option set).
enum FindDialogFlag : unsigned {
    frDown = 1,
    frFindNext = 2,
    frHideMatchCase = 4,
    frHideWholeWord = 8,
    frMatchCase = 32,
    frReplace = 512,
    frReplaceAll = 1024,
    frWholeWord = 2048,
};

// The options a dialog starts with (direction down, boxes clear), and the options the
// "Regular expression" item sets before every showing (13).
inline constexpr unsigned kFindDialogStart = frDown;
inline constexpr unsigned kRegexDialogOptions = frDown | frHideMatchCase | frHideWholeWord;

// Search options of the search operation (a byte of bit flags).
enum SearchOption : unsigned {
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoEntireScope = 8,
    ssoSelectedOnly = 16,
    ssoReplace = 32,
    ssoReplaceAll = 64,
    ssoPrompt = 128,  // asks nothing here: no handler answers the question, so it changes nothing
};

// Backwards, match case and whole word, as the dialog's direction and boxes say.
inline unsigned directionAndBoxes(unsigned dialog) {
    unsigned options = 0;
    if ((dialog & frDown) == 0) {
        options |= ssoBackwards;
    }
    if ((dialog & frMatchCase) != 0) {
        options |= ssoMatchCase;
    }
    if ((dialog & frWholeWord) != 0) {
        options |= ssoWholeWord;
    }
    return options;
}

// `FindDialogFind`: nothing but the direction and the two boxes.
inline unsigned findDialogSearchOptions(unsigned dialog) {
    return directionAndBoxes(dialog);
}

// `ReplaceDialogReplace`: the button pressed (tested in the order Find Next, Replace, Replace All)
// gives 128, 160 or 224; Replace and Replace All search the selection only when there is one.
inline unsigned replaceDialogSearchOptions(unsigned dialog, bool editorHasSelection) {
    unsigned options = 0;
    bool replacing = false;
    if ((dialog & frFindNext) != 0) {
        options = ssoPrompt;
    } else if ((dialog & frReplace) != 0) {
        options = ssoReplace | ssoPrompt;
        replacing = true;
    } else if ((dialog & frReplaceAll) != 0) {
        options = ssoReplace | ssoReplaceAll | ssoPrompt;
        replacing = true;
    }
    if (replacing && editorHasSelection) {
        options |= ssoSelectedOnly;
    }
    return options | directionAndBoxes(dialog);
}

// `RegExDialogFind`: backwards when the direction is up, otherwise nothing.
inline unsigned regexDialogSearchOptions(unsigned dialog) {
    return (dialog & frDown) != 0 ? 0U : unsigned{ssoBackwards};
}

}  // namespace zv
