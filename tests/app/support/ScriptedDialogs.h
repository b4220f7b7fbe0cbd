// Dialogs that answer from a script and record what they were shown, so window tests never block.
#pragma once

#include <QPrinter>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/Dialogs.h"
#include "app/search/SearchOptions.h"

namespace zv::test {

// A find or replace dialog that keeps what it is given; the test presses its buttons.
class ScriptedSearchDialog : public SearchDialog {
  public:
    explicit ScriptedSearchDialog(SearchDialogKind kind, QString title)
        : kind(kind), title(std::move(title)) {}

    QString findText() const override { return find; }
    void setFindText(const QString& text) override { find = text; }
    QString replaceText() const override { return replace; }
    unsigned options() const override {
        return kind == SearchDialogKind::Replace ? flags | frDown : flags;
    }
    void setOptions(unsigned options) override { flags = options; }
    void execute() override { ++shown; }

    // Presses Find Next, Replace or Replace All, as the dialog reports it.
    void press(unsigned button) {
        flags = (flags & ~(frFindNext | frReplace | frReplaceAll)) | button;
        const auto& callback = button == frFindNext ? onFind : onReplace;
        if (callback) {
            callback();
        }
    }
    // Sets the direction as the user does with the radio buttons.
    void setDown(bool down) { flags = down ? flags | frDown : flags & ~unsigned{frDown}; }

    SearchDialogKind kind;
    QString title;
    QString find;
    QString replace;
    unsigned flags = kFindDialogStart;
    int shown = 0;
};

// What the print dialog showed, and what the user chooses in it.
struct PrintShown {
    PrintDialogSetup setup;
    int copies = 0;  // on the printer as the dialog opened
    QPrinter::PrintRange range = QPrinter::AllPages;
    QString file;
};
struct PrintChoice {
    QString pdfFile;  // printing to this PDF file
    QPrinter::PrintRange range = QPrinter::AllPages;
    int copies = 1;
};

class ScriptedDialogs : public Dialogs {
  public:
    std::optional<QString> openFile(QWidget*, const FileDialogSetup& setup) override {
        openSetups.push_back(setup);
        choosing();
        return next();
    }
    std::optional<QString> saveFile(QWidget*, const FileDialogSetup& setup) override {
        saveSetups.push_back(setup);
        choosing();
        return next();
    }
    BoxAnswer message(QWidget* parent, const MessageBox& box) override {
        boxes.push_back(box);
        boxParents.push_back(parent);
        if (whileShowing) {
            std::exchange(whileShowing, nullptr)();
        }
        if (!answers.empty()) {
            BoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }

    std::unique_ptr<SearchDialog> createSearchDialog(QWidget*, SearchDialogKind kind,
                                                     const QString& title) override {
        return std::make_unique<ScriptedSearchDialog>(kind, title);
    }

    bool print(QWidget*, QPrinter& printer, const PrintDialogSetup& setup) override {
        printer.setCopyCount(setup.copies);
        printShown.push_back(
            {setup, printer.copyCount(), printer.printRange(), printer.outputFileName()});
        if (printChoices.empty()) {
            return false;
        }
        const PrintChoice choice = printChoices.front();
        printChoices.pop_front();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfFile);
        printer.setPrintRange(choice.range);
        printer.setCopyCount(choice.copies);
        return true;
    }

    std::optional<FontChoice> chooseFont(QWidget*, const FontChoice& shown) override {
        fontsShown.push_back(shown);
        if (fontChoices.empty()) {
            return std::nullopt;
        }
        std::optional<FontChoice> choice = fontChoices.front();
        fontChoices.pop_front();
        return choice;
    }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const MessageBox& box : boxes) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // The names the next file dialogs choose; an empty entry cancels. With none left: cancel.
    std::deque<QString> fileChoices;
    std::deque<BoxAnswer> answers;         // next box answers; then Ok, or No for a question
    std::deque<PrintChoice> printChoices;  // the next print dialogs' choices; with none: cancel
    std::deque<std::optional<FontChoice>> fontChoices;  // the next fonts chosen; nullopt: cancel
    // Runs once while the next box is shown, as the window's messages flow under a real box.
    std::function<void()> whileShowing;
    // The same for the next open or save dialog.
    std::function<void()> whileChoosingFile;

    std::vector<FileDialogSetup> openSetups;
    std::vector<FileDialogSetup> saveSetups;
    std::vector<MessageBox> boxes;
    std::vector<QWidget*> boxParents;
    std::vector<PrintShown> printShown;
    std::vector<FontChoice> fontsShown;

  private:
    void choosing() {
        if (whileChoosingFile) {
            std::exchange(whileChoosingFile, nullptr)();
        }
    }
    std::optional<QString> next() {
        if (fileChoices.empty()) {
            return std::nullopt;
        }
        QString choice = fileChoices.front();
        fileChoices.pop_front();
        return choice.isEmpty() ? std::nullopt : std::optional<QString>(choice);
    }
};

}  // namespace zv::test
