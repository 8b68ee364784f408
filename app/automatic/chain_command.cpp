#include "app/automatic/chain_command.h"

#include <QProgressBar>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/ui_services.h"
#include "automatic/chain.h"

namespace vernalith {

Command ChainCommand(MainWindow& main) {
    Command command;
    command.prepare = [&main] {
        // The chain is read through the settings, as the list editor's `ListBox2` holds it at that moment.
        if (SettingsChain(main.settings()).Entries().empty()) {
            main.ui().ShowMessage(&main, ToQString(kEmptyChainMessage));
            return false;
        }
        // The chain shows only the entry gauge; Gauge1 stays hidden afterwards.
        main.progressPanel()->gauge1()->hide();
        return true;
    };
    command.reads = Reads::WholeText;
    command.buildsDocument = true;
    command.stopOfferedAtOnce = true;
    // The entries, as every procedure its settings, come from the copy of the settings taken at the start.
    command.work = [](WorkInput& input) -> Landing {
        const SettingsChain entries(input.Context().settings);
        input.Document().Fill(automatic(input.Text(), entries, input.Context()));
        return landing::NewStep{};
    };
    return command;
}

}  // namespace vernalith
