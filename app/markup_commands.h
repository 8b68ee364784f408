#pragma once

#include "app/pipeline/command.h"

namespace vernalith {

class Editor;
class MainWindow;
class TextInfoWindow;
struct HotkeyTagPair;

// The markup and analysis commands of the main window, as commands of the pipeline:
// - heading insertion (F9, `ToolButton46`) with the level and duplicate-heading settings, read when it
//   starts; it acts only while the editor has the focus;
// - tag wrapping by F5 to F8 with the pair read from the settings at each key press, the same;
// - tag counting (`ToolButton19`), with the custom tag held in `TForm5`'s field;
// - text information (`ToolButton17`), shown in `TForm4`.
Command HeadingCommand(Editor& editor);
Command TagWrappingCommand(Editor& editor, const HotkeyTagPair& pair);
Command CountTagsCommand(MainWindow& window);
Command TextInformationCommand(TextInfoWindow& textInfo);

}  // namespace vernalith
