#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/document/undo_history.h"
#include "app/editor.h"
#include "core/procedure_context.h"
#include "markup/selection_edit.h"

namespace vernalith {

// What a command reads of the editor.
enum class Reads {
    Nothing,
    WholeText,
    Selection,
    SelectionWithItsLine,    // the selection with the part of its first line in front of it
    SelectionElseWholeText,  // the selection, or the whole text when nothing is selected
};

// How a command's result lands on the window's thread once its work is done.
namespace landing {
// Nothing to show.
struct Nothing {};
// The work filled the editor's next document: it becomes the text, as one step of the history.
struct NewStep {
    StepOrigin origin = StepOrigin::Command;
};
// The work filled the editor's next document with a file's text: it starts a new history. A notice
// about the file (bytes that could not be read as text) is shown once the text is in.
struct NewHistory {
    QString notice;
};
// Editor steps through the selection, carried out as one step of the shown document's typing history.
struct SelectionEdit {
    EditPlan plan;
};
// A message box; `failed` tells whoever waits for the command that it did not do its job.
struct Message {
    QString text;
    bool failed = false;
};
// Shows a result in a window: `show` runs on the window's thread and calls `done` when the window is
// over (at once or later), with whether the command did its job.
struct Window {
    std::function<void(std::function<void(bool)> done)> show;
};
}  // namespace landing

using Landing = std::variant<landing::Nothing, landing::NewStep, landing::NewHistory, landing::SelectionEdit,
                             landing::Message, landing::Window>;

// The selection when the command started: a start and a length in UTF-16 units of the whole text.
struct SelectionSpan {
    size_t start = 0;
    size_t length = 0;
};

// What a command's work gets on the worker: the text it reads (the pipeline's lease on the editor's
// text, decoded into a copy of its own on first use), where the selection stood, a copy of the settings
// taken when it started with the run's progress reporter and random numbers, and the editor's next
// document for a command that builds one.
class WorkInput {
public:
    WorkInput(std::optional<TextLease> lease, bool wholeText, SelectionSpan selection, ProcedureContext context,
              PreparedDocument& document)
        : lease_(std::move(lease)),
          wholeText_(wholeText),
          selection_(selection),
          context_(context),
          document_(document) {}

    // The text read, as UTF-16 (every line break CR LF, U+0000 kept).
    const std::u16string& Text();
    // The same as the editor control stores it (UTF-8), for as long as the command runs.
    std::string_view Utf8() const { return lease_ ? lease_->Utf8() : std::string_view(); }
    // Where the text read starts in the whole text.
    size_t TextOffset() const { return lease_ ? lease_->Offset() : 0; }
    // Whether the text read is the whole text (else the selection).
    bool ReadWholeText() const { return wholeText_; }
    const SelectionSpan& Selection() const { return selection_; }
    ProcedureContext& Context() { return context_; }
    PreparedDocument& Document() { return document_; }

private:
    std::optional<TextLease> lease_;
    bool wholeText_;
    SelectionSpan selection_;
    ProcedureContext context_;
    PreparedDocument& document_;
    std::optional<std::u16string> text_;
};

// A command of the window, as data: what it does on the window's thread before anything is read, what
// it reads, its pure work (on the worker) and whether that work builds a new editor document; the
// work's result says how it lands.
struct Command {
    // On the window's thread, first: asks the user (a dialog), checks what the command needs (the editor's
    // focus, a non-empty procedure list), or does the whole of a command that needs no work. False ends
    // the command there.
    std::function<bool()> prepare;
    Reads reads = Reads::Nothing;
    bool buildsDocument = false;
    // The work, on the worker thread; a command without one ends after `prepare`. Throws ProcedureError
    // (or another exception) to fail with its message; RunCancelled (from the progress reporter) when
    // the user stopped it.
    std::function<Landing(WorkInput&)> work;
    // Whether the work can be stopped (it lets a stop through at its progress points), and whether the stop
    // button then shows at once (else once the run has gone on a while).
    bool stoppable = true;
    bool stopOfferedAtOnce = false;
    // On the window's thread, once the command has ended, however it ended.
    std::function<void()> finish;
};

// How a command ended, for whoever waits for it.
enum class Outcome {
    Done,       // it did its job
    Failed,     // it failed (the error was shown)
    Stopped,    // the user stopped it: nothing changed
    Cancelled,  // it ended before its work (a dialog cancelled, a check not met)
};

}  // namespace vernalith
