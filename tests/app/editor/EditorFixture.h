// A shown editor control of a window's size, and the steps the tests drive it with.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

#include "app/editor/EditorControl.h"

namespace zv {

inline void PrintTo(const TextPoint& point, std::ostream* os) {
    *os << "line " << point.line << " column " << point.column;
}

}  // namespace zv

namespace zv::test {

// One key, or a text typed key by key.
struct Step {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString typed;
};

inline Step key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers, {}};
}
inline Step typed(const QString& text) {
    return {Qt::Key_unknown, Qt::NoModifier, text};
}

class EditorTest : public testing::Test {
  protected:
    EditorTest() {
        editor.resize(640, 480);
        editor.show();
        settle();
    }

    // Lets the control paint and run what it queued meanwhile.
    static void settle() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
        }
    }

    void load(const std::string& text, TextPoint caret = {}) {
        editor.replaceText(text);
        editor.setCaret(caret);
        settle();
    }

    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.typed.isEmpty()) {
                QTest::keyClick(&editor, step.key, step.modifiers);
            } else {
                QTest::keyClicks(&editor, step.typed);
            }
            settle();
        }
    }

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const {
        return editor.SendScintilla(message, wParam, lParam);
    }

    // QScintilla hands Scintilla the font's Qt weight, negated.
    bool isBold(int style) const {
        return -send(QsciScintillaBase::SCI_STYLEGETWEIGHT, style) >= QFont::Bold;
    }

    QString fontName(int style) const {
        char name[128] = {};
        editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, static_cast<void*>(name));
        return QString::fromUtf8(name);
    }

    EditorControl editor;
};

}  // namespace zv::test
