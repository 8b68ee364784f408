#pragma once

#include <functional>
#include <string>

#include "app/pipeline/command.h"
#include "automatic/procedure_table.h"

namespace vernalith {

class Editor;

// A procedure over the whole text: `procedure` runs on the worker with the copy of the settings; its
// result becomes the text as a new step of the history.
using WholeTextProcedure = std::function<std::u16string(const std::u16string& text, ProcedureContext& context)>;
Command ProcedureCommand(WholeTextProcedure procedure, bool stopOfferedAtOnce = false);
// The same for a procedure of the table (the tool buttons of the correction, markup and lines bars).
Command ProcedureCommand(ProcedureId id);

// The paragraph command `ToolButton18Click`: wraps the lines of the selection, or of the whole text when
// nothing is selected, in paragraph tags. On the selection it is an edit of the shown document (F4 is
// then given up); on the whole text a new step, as a procedure's result is.
Command ParagraphCommand();

// "очистить поле": an empty text, as a step of the history.
Command ClearCommand(Editor& editor);

// A walk of the history (Ctrl+Z, Ctrl+Y, F4, the undo button), done on the window's thread.
Command HistoryCommand(std::function<void()> walk);

}  // namespace vernalith
