#pragma once

#include "app/pipeline/command.h"

namespace vernalith {

class MainWindow;

// "автоматическая обработка текста" (`ToolButton36Click`): runs the chain that the list editor holds over
// the whole text, as one command and one step of the history. An empty chain shows kEmptyChainMessage
// and nothing else happens.
Command ChainCommand(MainWindow& main);

inline constexpr char16_t kEmptyChainMessage[] =
    u"Не добавлено не одной процедуры, пожалуйста создайте список процедур в настройках";

}  // namespace vernalith
