/*
 * Sets up the text-information tool window and fills it in two stages. Prepare, which touches no
 * widget, turns the counts and word list into label texts and pieces of at most kLinesPerChunk
 * lines. ShowInformation sets the labels and stores the pieces, the next-piece index and the
 * `shown` callback. AddNextChunk then inserts one piece per event-loop turn, rescheduling itself
 * with zero-delay timers until none are left. After the last piece it resets the caret and scroll
 * position and calls `shown` once.
 */
#include "app/text_info_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include "app/qt_text.h"
#include "markup/text_info.h"

namespace vernalith {
TextInfoWindow::TextInfoWindow(QWidget* owner)
    : ToolWindow(owner, "TForm4", QStringLiteral(" Информация о тексте"), QSize(431, 142)) {
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setGeometry(8, 8, 205, 16);
    label2_ = new QLabel(this);
    label2_->setObjectName("Label2");
    label2_->setGeometry(8, 27, 205, 16);
    wordBox_ = new QPlainTextEdit(this);
    wordBox_->setObjectName("RichEdit1");
    wordBox_->setGeometry(219, 8, 201, 121);
    wordBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wordBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wordBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The list is a result to read and copy from, not to edit.
    wordBox_->setReadOnly(true);
    wordBox_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    wordBox_->setUndoRedoEnabled(false);
}

void TextInfoWindow::ClearWords() { wordBox_->clear(); }

TextInfoWindow::Contents TextInfoWindow::Prepare(const TextInformation& information) {
    Contents contents{ToQString(information.totalLabel), ToQString(information.nonSpaceLabel), {}};
    std::u16string chunk;
    size_t lines = 0;
    for (const WordCount& word : information.words) {
        // A newline goes between lines of a piece but never before a piece's first line; 2001
        // words give one piece of 2000 lines and one of a single line.
        if (lines % kLinesPerChunk != 0) chunk.push_back(u'\n');
        AppendWordListLine(chunk, information, word);
        if (++lines % kLinesPerChunk == 0) {
            contents.chunks.push_back(ToQString(chunk));
            chunk.clear();
        }
    }
    // The last, partial piece is kept; an empty word list gives no pieces at all.
    if (!chunk.empty()) contents.chunks.push_back(ToQString(chunk));
    return contents;
}

void TextInfoWindow::ShowInformation(Contents contents, std::function<void()> shown) {
    label1_->setText(contents.total);
    label2_->setText(contents.nonSpace);
    wordBox_->clear();
    chunks_ = std::move(contents.chunks);
    nextChunk_ = 0;
    shown_ = std::move(shown);
    AddNextChunk();
}

void TextInfoWindow::AddNextChunk() {
    // With no pieces this inserts nothing and falls through to the finishing steps, so `shown`
    // still runs.
    if (nextChunk_ < chunks_.size()) {
        QTextCursor end(wordBox_->document());
        end.movePosition(QTextCursor::End);
        // Pieces after the first start on a line of their own.
        end.insertText(nextChunk_ == 0 ? chunks_[0] : u'\n' + chunks_[nextChunk_]);
        ++nextChunk_;
    }
    if (nextChunk_ < chunks_.size()) {
        // The window is the timer's context object, so a pending timer is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, &TextInfoWindow::AddNextChunk);
        return;
    }
    chunks_.clear();
    wordBox_->moveCursor(QTextCursor::Start);
    wordBox_->verticalScrollBar()->setValue(0);
    // shown_ is emptied before the call, so it runs only once, and a callback that starts a new
    // ShowInformation keeps the callback it sets.
    if (const std::function<void()> shown = std::exchange(shown_, nullptr)) shown();
}

}  // namespace vernalith
