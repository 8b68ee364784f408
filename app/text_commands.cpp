/*
 * Builds the Commands that the pipeline runs for text edits. The procedure and paragraph commands
 * set a work function, which reads the text, fills the document and returns a landing that tells
 * how the result joins the history. The clear and history commands set only prepare and act on the
 * editor directly.
 */
#include "app/text_commands.h"

#include "app/editor.h"
#include "automatic/procedure_runners.h"
#include "markup/paragraphs.h"

namespace vernalith {

Command ProcedureCommand(WholeTextProcedure procedure, bool stopOfferedAtOnce) {
    Command command;
    command.reads = Reads::WholeText;
    command.buildsDocument = true;
    command.stopOfferedAtOnce = stopOfferedAtOnce;
    // The procedure is moved into the work lambda, so each command owns its own copy for as long
    // as it lives.
    command.work = [procedure = std::move(procedure)](WorkInput& input) -> Landing {
        input.Document().Fill(procedure(input.Text(), input.Context()));
        return landing::NewStep{};
    };
    return command;
}

Command ProcedureCommand(ProcedureId id) { return ProcedureCommand(RunnerOf(id)); }

Command ParagraphCommand() {
    Command command;
    command.reads = Reads::SelectionElseWholeText;
    command.buildsDocument = true;
    command.work = [](WorkInput& input) -> Landing {
        const std::u16string& text = input.Text();
        // With the whole text read (nothing selected), the text goes in as the second argument and
        // the first stays empty; with a selection it is the other way round.
        const bool whole = input.ReadWholeText();
        const ParagraphEdit edit = TagParagraphsForCommand(whole ? std::u16string_view() : std::u16string_view(text),
                                                           whole ? std::u16string_view(text) : std::u16string_view(),
                                                           input.Context().progress);
        // The branch follows the scope the paragraph edit reports, not the `whole` flag read
        // above.
        if (edit.scope == ParagraphScope::WholeText) {
            input.Document().Fill(edit.text);
            return landing::NewStep{};
        }
        const SelectionSpan& selection = input.Selection();
        // Replaces exactly the selection's start and length with the tagged text, as one edit of
        // the shown document.
        return landing::SelectionEdit{{EditStep::SelectionStart(selection.start),
                                       EditStep::SelectionLength(selection.length), EditStep::Replace(edit.text)}};
    };
    return command;
}

Command ClearCommand(Editor& editor) {
    Command command;
    command.prepare = [&editor] {
        // The clearing happens entirely in prepare, as a step marked StepOrigin::Clear holding a
        // fresh empty document.
        editor.AddStep(editor.NewDocument(), StepOrigin::Clear);
        return true;
    };
    return command;
}

Command HistoryCommand(std::function<void()> walk) {
    Command command;
    command.prepare = [walk = std::move(walk)] {
        // The walk runs inside prepare, so no work function is set and nothing runs off the
        // window's thread.
        walk();
        return true;
    };
    return command;
}

}  // namespace vernalith
