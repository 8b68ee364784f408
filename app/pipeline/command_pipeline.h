#pragma once

// The command pipeline: every command of the window that reads or changes the editor's text runs through
// it, one at a time.
//
// Threading contract.
// - Everything here is used on the window's thread, except what a command's work does on the worker.
// - Run checks that no command runs (the program's one busy state: the window disables every text command
//   meanwhile), then calls the command's `prepare` on the window's thread. Then, for a command with work,
//   it locks the editor (read-only, no document shown or replaced, its buffer still; EditorLock), takes a
//   lease on the text the command reads, the selection's place, a copy of the settings and, when the work
//   builds one, a new editor document, and starts one worker thread.
// - The worker runs the command's work with only those: it decodes its own copy of the leased text, reads
//   the copy of the settings, fills the new document (which needs no control) and reports progress
//   through a reporter whose reports are queued (the window's thread shows them every 15 ms) and whose
//   PumpEvents only looks at the stop flag. The process's random numbers are drawn only by the running
//   work. The work touches no widget, no control and nothing else of the window.
// - When the work ends (a result, a failure or a stop), the worker posts one queued call back; on the
//   window's thread the pipeline joins the worker, shows the last reports, ends the lease and the lock,
//   and lands the result: a new step of the editor's history, an edit through the selection, a message
//   box or a window. Nothing on the window's thread ever waits for the worker, and no event loop runs
//   inside a handler to wait for it.
// - Stop (the stop button, Escape) may come at any time: the work ends at its next progress point, and
//   the text, the history and the undo button stay exactly as they were before the command. A stop that
//   comes after the work is done changes nothing: the result lands.
// - A failure shows the error box and changes nothing either.
// - Destroying the pipeline while a command runs stops the work and waits for the worker; nothing lands.
// - Idle is emitted once a command has ended and no other was started from its end.

#include <QObject>
#include <functional>
#include <memory>

#include "app/pipeline/command.h"

class QWidget;

namespace vernalith {

class Editor;
class SettingsSource;
class UiServices;
class WindowProgress;
class RandomSource;

class CommandPipeline : public QObject {
    Q_OBJECT

public:
    using Then = std::function<void(Outcome)>;

    CommandPipeline(QWidget& window, Editor& editor, UiServices& ui, const SettingsSource& settings,
                    WindowProgress& progress, RandomSource& random);
    ~CommandPipeline() override;

    // Runs `command`, then `then` with how it ended (on the window's thread; it may start the next
    // command). False, and nothing runs, when a command is running already.
    bool Run(Command command, Then then = {});
    bool Busy() const { return running_ != nullptr; }
    // Asks the running command's work to stop.
    void Stop();

    // How often the window shows a worker's reports: often enough to look live, rarely enough to cost
    // nothing.
    static constexpr int kReportIntervalMs = 15;

signals:
    void BusyChanged(bool busy);
    // No command runs (any more).
    void Idle();
    // The window showed progress reports of the running work.
    void ProgressShown();
    // Emitted by the worker when the work has ended; queued to the window's thread (internal).
    void WorkEnded();

private:
    class Running;

    void Start();
    void Finish();
    void Land(Landing landing);
    void End(Outcome outcome);

    QWidget& window_;
    Editor& editor_;
    UiServices& ui_;
    const SettingsSource& settings_;
    WindowProgress& progress_;
    RandomSource& random_;
    std::unique_ptr<Running> running_;
};

// Carries out a selection command's steps on the editor, as one step of the shown document's typing
// history. Every replacement raises the editor's change notification.
void ApplyEditPlan(Editor& editor, const EditPlan& plan);

}  // namespace vernalith
