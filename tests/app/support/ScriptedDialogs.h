// Dialogs that answer from a script and record what they were shown, so window tests never block.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/dialogs/Dialogs.h"

namespace zv::test {

class ScriptedDialogs : public Dialogs {
  public:
    std::optional<QString> openFile(QWidget*, const FileDialogSetup& setup) override {
        openSetups.push_back(setup);
        return next();
    }
    std::optional<QString> saveFile(QWidget*, const FileDialogSetup& setup) override {
        saveSetups.push_back(setup);
        return next();
    }
    BoxAnswer message(QWidget* parent, const MessageBox& box) override {
        boxes.push_back(box);
        boxParents.push_back(parent);
        if (!answers.empty()) {
            BoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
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
    std::deque<BoxAnswer> answers;  // next box answers; then Ok, or No for a question

    std::vector<FileDialogSetup> openSetups;
    std::vector<FileDialogSetup> saveSetups;
    std::vector<MessageBox> boxes;
    std::vector<QWidget*> boxParents;

  private:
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
