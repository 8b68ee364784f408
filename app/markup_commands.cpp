#include "app/markup_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "app/editor.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/text_info_window.h"
#include "markup/headings.h"
#include "markup/tag_count.h"
#include "markup/tag_wrapping.h"
#include "markup/text_info.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

// A plan made on a part of the text starting at `offset` moves its caret positions there.
EditPlan MovedBy(EditPlan plan, size_t offset) {
    for (EditStep& step : plan) {
        if (step.kind == EditStep::Kind::SetSelectionStart) step.amount += offset;
    }
    return plan;
}

// The command acts only while the editor has the keyboard focus.
std::function<bool()> NeedsFocus(Editor& editor) {
    return [&editor] { return editor.HasInputFocus(); };
}

}  // namespace

Command HeadingCommand(Editor& editor) {
    Command command;
    command.prepare = NeedsFocus(editor);
    // The heading needs only the line the selection starts on, from its start, and the selection: a plan
    // made on that stretch is moved to where it starts.
    command.reads = Reads::SelectionWithItsLine;
    command.work = [](WorkInput& input) -> Landing {
        const SettingsSource& settings = input.Context().settings;
        const std::u16string level = HeadingLevelText(settings.Value(Setting::HeadingLevel));
        const bool duplicate = settings.Value(Setting::DuplicateHeading) == u"1";
        const size_t offset = input.TextOffset();
        const SelectionSpan& selection = input.Selection();
        return landing::SelectionEdit{MovedBy(
            PlanHeadingInsertion(input.Text(), selection.start - offset, selection.length, level, duplicate), offset)};
    };
    return command;
}

Command TagWrappingCommand(Editor& editor, const HotkeyTagPair& pair) {
    Command command;
    command.prepare = NeedsFocus(editor);
    // Wrapping looks at nothing but the selected text.
    command.reads = Reads::Selection;
    command.work = [&pair](WorkInput& input) -> Landing {
        const SettingsSource& settings = input.Context().settings;
        const std::u16string& selected = input.Text();
        return landing::SelectionEdit{MovedBy(
            PlanTagWrapping(selected, 0, selected.size(), settings.Value(pair.open), settings.Value(pair.close)),
            input.TextOffset())};
    };
    return command;
}

Command CountTagsCommand(MainWindow& window) {
    Command command;
    command.reads = Reads::WholeText;
    command.work = [](WorkInput& input) -> Landing {
        const std::u16string customTag = input.Context().settings.Value(Setting::CustomCountTag);
        const TagCounts counts = CountTags(input.Text(), customTag, input.Context().progress);
        return landing::Message{ToQString(TagCountMessage(counts))};
    };
    // The percentage stays until the message box was closed.
    command.finish = [&window] { window.progress().ClearPercent(); };
    return command;
}

Command TextInformationCommand(TextInfoWindow& textInfo) {
    Command command;
    command.prepare = [&textInfo] {
        textInfo.ClearWords();
        return true;
    };
    command.reads = Reads::WholeText;
    command.work = [&textInfo](WorkInput& input) -> Landing {
        const std::u16string& text = input.Text();
        if (text.empty()) return landing::Message{ToQString(kEmptyTextMessage)};
        std::optional<TextInformation> information = CollectTextInformation(text, input.Context().progress);
        if (!information) return landing::Nothing{};
        // The word list goes into the window in pieces of text made here, so that the window's thread only
        // adds them.
        auto shown = std::make_shared<TextInfoWindow::Contents>(TextInfoWindow::Prepare(*information));
        return landing::Window{[&textInfo, shown](std::function<void(bool)> done) {
            textInfo.ShowInformation(std::move(*shown), [&textInfo, done = std::move(done)] {
                textInfo.ShowModal();
                done(true);
            });
        }};
    };
    return command;
}

}  // namespace vernalith
