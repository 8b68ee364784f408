#include "app/pipeline/command_pipeline.h"

#include <QTimer>
#include <atomic>
#include <thread>

#include "app/command_failure.h"
#include "app/editor.h"
#include "app/pipeline/threaded_progress.h"
#include "app/progress_panel.h"
#include "app/ui_services.h"
#include "core/fast_transcode.h"
#include "core/progress.h"
#include "settings/settings_table.h"

namespace vernalith {

const std::u16string& WorkInput::Text() {
    if (!text_) text_ = *FastDecodeUtf8(Utf8(), /*strict=*/false, /*editorBreaks=*/false);
    return *text_;
}

// One command from its start to its end. The members the worker uses (the input, the settings, the
// reporter, the document, the stop flag) are made before it starts; it writes only `landing`, `failure`
// and `stopped`, which the window's thread reads after joining it. Members go in the reverse order of
// their making: the input (with the lease) before the lock.
class CommandPipeline::Running {
public:
    Running(Command command, Then then, WindowProgress& shown)
        : command(std::move(command)), then(std::move(then)), progress(shown, stop) {}

    ~Running() {
        if (worker.joinable()) {
            stop = true;
            worker.join();
        }
    }

    Command command;
    Then then;
    std::atomic<bool> stop = false;
    ThreadedProgress progress;
    std::unique_ptr<EditorLock> lock;
    SettingValues settings;
    PreparedDocument document;
    std::unique_ptr<WorkInput> input;
    QTimer reports;

    Landing landing;
    QString failure;
    bool stopped = false;
    std::thread worker;
};

CommandPipeline::CommandPipeline(QWidget& window, Editor& editor, UiServices& ui, const SettingsSource& settings,
                                 WindowProgress& progress, RandomSource& random)
    : window_(window), editor_(editor), ui_(ui), settings_(settings), progress_(progress), random_(random) {
    progress_.SetStopHandler([this] { Stop(); });
    // The worker's one call back. A queued signal rather than a posted function: what crosses the threads
    // is then only Qt's own event, and everything the worker wrote is read after joining it.
    connect(this, &CommandPipeline::WorkEnded, this, &CommandPipeline::Finish, Qt::QueuedConnection);
}

CommandPipeline::~CommandPipeline() {
    progress_.SetStopHandler({});
    // A worker still running is stopped and waited for (by the run's own destructor); nothing lands.
    running_.reset();
}

bool CommandPipeline::Run(Command command, Then then) {
    if (running_) return false;
    running_ = std::make_unique<Running>(std::move(command), std::move(then), progress_);
    emit BusyChanged(true);
    if (running_->command.prepare && !running_->command.prepare()) {
        End(Outcome::Cancelled);
        return true;
    }
    if (!running_->command.work) {
        End(Outcome::Done);
        return true;
    }
    Start();
    return true;
}

void CommandPipeline::Stop() {
    if (running_) running_->stop = true;
}

void CommandPipeline::Start() {
    Running& run = *running_;
    run.lock = std::make_unique<EditorLock>(editor_);
    SelectionSpan selection;
    Reads reads = run.command.reads;
    if (reads != Reads::Nothing && reads != Reads::WholeText) {
        selection = {editor_.SelectionStart(), editor_.SelectionLength()};
        if (reads == Reads::SelectionElseWholeText) reads = selection.length > 0 ? Reads::Selection : Reads::WholeText;
    }
    std::optional<TextLease> lease;
    switch (reads) {
        case Reads::Nothing:
        case Reads::SelectionElseWholeText:
            break;
        case Reads::WholeText:
            lease.emplace(run.lock->WholeText());
            break;
        case Reads::Selection:
            lease.emplace(run.lock->Selection());
            break;
        case Reads::SelectionWithItsLine:
            lease.emplace(run.lock->SelectionWithItsLine());
            break;
    }
    run.settings = CopyOfSettings(settings_);
    if (run.command.buildsDocument) run.document = editor_.NewDocument();
    run.input = std::make_unique<WorkInput>(std::move(lease), reads == Reads::WholeText, selection,
                                            ProcedureContext{run.settings, run.progress, random_}, run.document);

    if (run.command.stoppable) progress_.BeginRun(run.command.stopOfferedAtOnce);
    QObject::connect(&run.reports, &QTimer::timeout, this, [this] {
        if (running_->progress.Drain()) emit ProgressShown();
        if (running_->command.stoppable) progress_.OfferStopIfLong();
    });
    run.reports.start(kReportIntervalMs);

    run.worker = std::thread([this, &run] {
        bool stopped = false;
        run.failure = RunCatchingFailure([&] {
            try {
                run.landing = run.command.work(*run.input);
            } catch (const RunCancelled&) {
                stopped = true;
            }
        });
        run.stopped = stopped;
        emit WorkEnded();
    });
}

void CommandPipeline::Finish() {
    Running& run = *running_;
    run.worker.join();
    run.reports.stop();
    if (run.progress.Drain()) emit ProgressShown();
    if (run.command.stoppable) progress_.EndRun();
    // The text is let go before anything lands: landing replaces or edits it.
    run.input.reset();
    run.lock.reset();
    if (run.stopped) {
        progress_.ShowStopped();
        End(Outcome::Stopped);
    } else if (!run.failure.isEmpty()) {
        ui_.ShowError(&window_, run.failure);
        End(Outcome::Failed);
    } else {
        Land(std::move(run.landing));
    }
}

void CommandPipeline::Land(Landing result) {
    std::visit(
        [this](auto& result) {
            using Kind = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Kind, landing::Nothing>) {
                End(Outcome::Done);
            } else if constexpr (std::is_same_v<Kind, landing::NewStep>) {
                editor_.AddStep(std::move(running_->document), result.origin);
                End(Outcome::Done);
            } else if constexpr (std::is_same_v<Kind, landing::NewHistory>) {
                editor_.StartHistory(std::move(running_->document));
                if (!result.notice.isEmpty()) ui_.ShowMessage(&window_, result.notice);
                End(Outcome::Done);
            } else if constexpr (std::is_same_v<Kind, landing::SelectionEdit>) {
                ApplyEditPlan(editor_, result.plan);
                End(Outcome::Done);
            } else if constexpr (std::is_same_v<Kind, landing::Message>) {
                ui_.ShowMessage(&window_, result.text);
                End(result.failed ? Outcome::Failed : Outcome::Done);
            } else if constexpr (std::is_same_v<Kind, landing::Window>) {
                result.show([this](bool done) { End(done ? Outcome::Done : Outcome::Failed); });
            }
        },
        result);
}

void CommandPipeline::End(Outcome outcome) {
    const std::unique_ptr<Running> run = std::move(running_);
    if (run->command.finish) run->command.finish();
    if (run->then) run->then(outcome);
    // The command's end may have started the next one (a save, then the open it was asked for).
    if (running_) return;
    emit BusyChanged(false);
    emit Idle();
}

void ApplyEditPlan(Editor& editor, const EditPlan& plan) {
    editor.beginUndoAction();
    for (const EditStep& step : plan) {
        switch (step.kind) {
            case EditStep::Kind::SetSelectionStart:
                editor.SetSelectionStart(step.amount);
                break;
            case EditStep::Kind::SetSelectionLength:
                editor.SetSelectionLength(step.amount);
                break;
            case EditStep::Kind::ReplaceSelection:
                editor.ReplaceSelection(step.text);
                break;
        }
    }
    editor.endUndoAction();
}

}  // namespace vernalith
