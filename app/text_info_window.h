#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/tool_window.h"

class QLabel;
class QPlainTextEdit;

namespace vernalith {

struct TextInformation;

// `TForm4`: the character counts (`Label1`, `Label2`) and the word-frequency list (`RichEdit1`) of
// the text. It has no behaviour of its own: the text-information command fills it and shows it, and
// it keeps what it shows until the next run.
class TextInfoWindow : public ToolWindow {
    Q_OBJECT

public:
    explicit TextInfoWindow(QWidget* owner);

    QLabel* label1() const { return label1_; }
    QLabel* label2() const { return label2_; }
    QPlainTextEdit* wordBox() const { return wordBox_; }

    // What the window shows of a text's information: the two counts and the word list, one "word - count"
    // line per word in the given order, in pieces of kLinesPerChunk lines.
    struct Contents {
        QString total;
        QString nonSpace;
        std::vector<QString> chunks;
    };
    // Makes the contents (on any thread).
    static Contents Prepare(const TextInformation& information);

    // Empties the word list; the labels keep their texts.
    void ClearWords();
    // Shows the two counts and fills the word list, one piece per turn of the event loop (adding a line
    // costs a few microseconds: a few hundred thousand words at once would hold the window), then puts
    // its caret and scroll position at its start and calls `shown`.
    void ShowInformation(Contents contents, std::function<void()> shown);

    static constexpr size_t kLinesPerChunk = 2000;

private:
    void AddNextChunk();

    QLabel* label1_;
    QLabel* label2_;
    QPlainTextEdit* wordBox_;
    std::vector<QString> chunks_;
    size_t nextChunk_ = 0;
    std::function<void()> shown_;
};

}  // namespace vernalith
