#pragma once

#include <Qsci/qsciscintilla.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "app/document/undo_history.h"
#include "app/prepared_document.h"

namespace vernalith {

class EditorLock;

// The editor `richedit1`: the program's one document, seen through its text model, and its undo history.
// The whole text reads as the lines joined by CR LF; positions and lengths are 0-based UTF-16 offsets
// into that text, every line break counting two.
//
// The history keeps the documents the text has been (see UndoHistory): a whole-text command's result is
// a new document and a step of its own, so walking back shows the previous document again; typing and the
// selection commands edit the shown document, which keeps those edits in its own typing history.
class Editor : public QsciScintilla {
    Q_OBJECT

public:
    explicit Editor(QWidget* parent = nullptr);
    ~Editor() override;

    // The whole text: the lines joined by CR LF, no break after the last line.
    std::u16string Text() const;
    bool HasInputFocus() const;
    size_t SelectionStart() const;
    size_t SelectionLength() const;
    std::u16string SelectedText() const;
    size_t LineCount() const;
    size_t TextLength() const;

    // Deletes the selection (if any) and inserts `text` there; CR LF, lone CR and lone LF in it each
    // become a line break. Nothing is selected afterwards and the caret stands after the insertion.
    // Raises the change notification. An edit of the shown document, as typing is.
    void ReplaceSelection(std::u16string_view text);
    // Moves the caret to `position`, selecting nothing.
    void SetSelectionStart(size_t position);
    // Selects `length` characters from the selection start.
    void SetSelectionLength(size_t length);

    // Replaces the whole text where the history stands (no step is added; F4 keeps its state). Every line
    // break (CR LF, lone CR, lone LF, U+2028) becomes a break; a final break leaves an empty last line;
    // U+0000 stays. Empties the typing history, puts the caret at the start and raises no change
    // notification.
    void ReplaceText(std::u16string_view text);
    // Replaces the whole text by nothing, as ReplaceText does.
    void Clear();
    // A new, empty document to fill (on any thread) and give to Adopt or AddStep: ReplaceText in two
    // halves, so the costly half can run away from the window's thread.
    PreparedDocument NewDocument();
    // Makes a filled document the editor's text, as ReplaceText does.
    void Adopt(PreparedDocument document);

    // The history. AddStep makes a filled document the text as a new step after the current one (a
    // command's result, a cleared text); StartHistory makes it the text of a new history, as the text
    // last opened (a file). Both put the caret at the start and raise no change notification.
    void AddStep(PreparedDocument document, StepOrigin origin);
    void StartHistory(PreparedDocument document);
    // Ctrl+Z and Ctrl+Y: one step back or forward (an edit of the shown document, or the previous or
    // next document). False when there was nothing to go to.
    bool UndoStep();
    bool RedoStep();
    // F4 and the undo button: back to the text from before the last whole-text command.
    bool CanUndoLastCommand() const;
    void UndoLastCommand();
    // The text F4 gives back; empty when it has none.
    std::u16string UndoSnapshot() const;
    size_t HistorySize() const { return history_.Size(); }
    size_t HistoryIndex() const { return history_.Index(); }
    // The memory the history's documents take, as estimated, and the most they may take.
    size_t HistoryBytes() const { return history_.TotalBytes(); }
    void SetHistoryLimit(size_t bytes);
    static constexpr size_t kDefaultHistoryLimit = size_t{1} << 30;

    // Whether the text differs from what was last opened or saved: after neither, whether there is any.
    bool HasUnsavedChanges() const;
    // The text as it stands was saved.
    void MarkSaved();

    // Whether a command has the editor locked (see EditorLock).
    bool Locked() const { return locked_; }

    // Makes `lexer` the colouring of the text (nullptr: none), keeping the editor's font and gutter.
    void SetHighlighter(QsciLexer* lexer);

signals:
    // After each edit made through the editor's own editing operations (typing, its undo and redo), or
    // by ReplaceSelection; never after ReplaceText, a new step, or a walk to another step.
    void Changed();
    // The history's steps or the availability of F4 changed.
    void HistoryChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Dropped and pasted text comes in with CR LF breaks.
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    friend class EditorLock;

    // What the history keeps of a step: its document and how the view stood on it when it was left.
    struct StepDocument {
        DocumentRef document;
        long anchor = 0;
        long caret = 0;
        long firstLine = 0;
        long xOffset = 0;
        size_t editedBytes = 0;  // text typed, deleted or replaced in it: its typing history holds them
    };

    long PositionOfOffset(size_t offset) const;
    size_t OffsetOfPosition(long position) const;
    // The UTF-16 line index that makes offset <-> position mapping fast, built when first needed for a
    // document (building it is a pass over the whole text).
    void EnsureLineIndex() const;
    // Whether the horizontal scroll range follows the widest line (small texts) or stays fixed.
    void FollowLongestLine(bool follow);
    static constexpr long kLongestLineTrackedBelow = 1L << 20;  // bytes of the stored text
    static constexpr int kFixedScrollWidth = 2000;              // pixels
    void ApplyLook();
    // What belongs to the document rather than the view: code page, line breaks, tabs, the
    // highlighter's language, keywords and properties. Applied again to every document shown.
    void ApplyDocumentSettings();
    void ApplyFonts();
    // Whether an edit left a lone CR or a lone LF in the text.
    bool BreaksNeedFixing(int type, long position, const char* text, int length) const;
    void ScheduleBreakFix();
    // Turns lone CR and lone LF into CR LF (an edit); put off while the editor is locked.
    void FixBreaks();
    void GoToSmartEnd(bool extend);

    // Shows the current step's document: where the view stood on it, or at the start of a new one.
    void ShowCurrent(bool restoreView);
    // Notes where the view stands on the current step and what its document now takes.
    void LeaveCurrent();
    // Carries out a walk of the history; false when it went nowhere.
    bool Walk(HistoryMove move);
    // The memory the shown document takes, as estimated from its length, lines and edits.
    size_t ShownBytes() const;
    StepDocument Take(PreparedDocument& document);
    void Drop(std::vector<StepDocument> documents);
    void OnEdited(int length);
    // The text of a document that need not be shown, read through the hidden control.
    std::u16string TextOf(const DocumentRef& document) const;
    // Refuses (and says so in a debug build) what would change the document while it is locked.
    bool Unlocked() const;

    bool silent_ = false;
    mutable bool lineIndexReady_ = false;
    // Set while a text whose breaks are already CR LF goes in.
    bool insertingClean_ = false;
    bool notifying_ = false;
    bool breakFixPending_ = false;
    bool locked_ = false;
    // Whether a file was opened or saved in the program's run: before, an empty text is not unsaved.
    bool hasFile_ = false;
    // Creates the documents that NewDocument hands out, and reads documents that are not shown. Creating
    // a document through a control resets that control's record of which lines are shown, so that its
    // next paint highlights the whole current text; this hidden control takes that reset instead.
    QsciScintillaBase* documentMaker_;
    DocumentDropper dropper_;
    UndoHistory<StepDocument> history_;
};

// A lease on the text the editor control stores (UTF-8, CR LF breaks): a view of the control's own buffer
// that another thread may read. Only an EditorLock gives one, and it must be gone before the lock is.
class TextLease {
public:
    TextLease(TextLease&& other) noexcept;
    TextLease& operator=(TextLease&&) = delete;
    TextLease(const TextLease&) = delete;
    ~TextLease();

    std::string_view Utf8() const { return bytes_; }
    // Where the leased text starts in the whole text, as a UTF-16 offset.
    size_t Offset() const { return offset_; }

private:
    friend class EditorLock;
    TextLease(std::atomic<int>& leases, std::string_view bytes, size_t offset);

    std::atomic<int>* leases_;
    std::string_view bytes_;
    size_t offset_;
};

// The editor locked while a command works on its text: the user cannot edit it, and nothing in the program
// edits it, replaces it or shows another document, so the control's buffer stays where it is and a lease
// on it stays valid. Made and ended on the window's thread; pending line-break repairs are done first.
class EditorLock {
public:
    explicit EditorLock(Editor& editor);
    ~EditorLock();
    EditorLock(const EditorLock&) = delete;
    EditorLock& operator=(const EditorLock&) = delete;

    // The whole text; the selected text; the selected text with the part of its first line in front of it.
    TextLease WholeText() const;
    TextLease Selection() const;
    TextLease SelectionWithItsLine() const;

private:
    TextLease Lease(long from, long to) const;

    Editor& editor_;
    mutable std::atomic<int> leases_ = 0;
};

}  // namespace vernalith
