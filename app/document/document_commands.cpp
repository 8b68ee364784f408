#include "app/document/document_commands.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/document/document_files.h"
#include "app/document/highlighting.h"
#include "app/editor.h"
#include "app/pipeline/command.h"
#include "app/ui_services.h"

namespace vernalith {
namespace {

QString ShownName(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// Sets the process's current folder back to what it was when the dialog opened, however it ends.
class CurrentFolderKeeper {
public:
    CurrentFolderKeeper() : folder_(QDir::currentPath()) {}
    ~CurrentFolderKeeper() { QDir::setCurrent(folder_); }

private:
    QString folder_;
};

// The first local file among dropped items; empty when there is none.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

// A failure whose message is shown in the error box as it is.
[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

}  // namespace

DocumentCommands::DocumentCommands(MainWindow& main)
    : QObject(&main), main_(main), highlighting_(new Highlighting(main)) {
    setObjectName(QStringLiteral("DocumentCommands"));
    // Files dragged from a file manager open; dragged text is still inserted by the editor itself.
    main_.setAcceptDrops(true);
    main_.installEventFilter(this);
    main_.editor()->viewport()->installEventFilter(this);
}

MainWindow::TextDecision DocumentCommands::TextMayGo(std::function<void()> afterSave) {
    using Decision = MainWindow::TextDecision;
    if (!main_.editor()->HasUnsavedChanges()) return Decision::GoOn;
    switch (main_.ui().AskSaveChanges(&main_)) {
        case SaveAnswer::Discard:
            return Decision::GoOn;
        case SaveAnswer::Cancel:
            return Decision::Keep;
        case SaveAnswer::Save:
            // A cancelled or failed save keeps the text, and what was asked for does not happen.
            return SaveDocument([afterSave = std::move(afterSave)](bool saved) {
                if (saved) afterSave();
            })
                       ? Decision::Wait
                       : Decision::Keep;
    }
    return Decision::Keep;
}

void DocumentCommands::OpenDocument() {
    if (main_.pipeline().Busy()) return;
    auto chooseAndOpen = [this] {
        QString path;
        {
            const CurrentFolderKeeper folder;
            path = main_.ui().Files().OpenFileName(&main_);
        }
        if (!path.isEmpty()) main_.pipeline().Run(OpenCommand(path));
    };
    if (TextMayGo(chooseAndOpen) == MainWindow::TextDecision::GoOn) chooseAndOpen();
}

void DocumentCommands::OpenFile(const QString& path) {
    if (main_.pipeline().Busy()) return;
    auto open = [this, path] { main_.pipeline().Run(OpenCommand(path)); };
    if (TextMayGo(open) == MainWindow::TextDecision::GoOn) open();
}

Command DocumentCommands::OpenCommand(const QString& path) {
    Command command;
    const QString shownName = ShownName(path);
    command.prepare = [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return true;
    };
    command.finish = [] { QApplication::restoreOverrideCursor(); };
    // The file is read, decoded and made into the editor's next document on the worker, in one go.
    command.buildsDocument = true;
    command.stoppable = false;
    command.work = [path, shownName](WorkInput& input) -> Landing {
        QString problem;
        QString notice;
        try {
            if (const std::optional<std::string> text = ReadDocumentFile(path, problem, notice)) {
                input.Document().FillUtf8(*text);
                return landing::NewHistory{notice};
            }
        } catch (const std::bad_alloc&) {
            // The text did not fit in memory: the editor keeps what it had.
            problem = OutOfMemoryProblem();
        }
        Fail(QStringLiteral("Cannot open file \"%1\". %2").arg(shownName, problem));
    };
    return command;
}

bool DocumentCommands::SaveDocument(std::function<void(bool saved)> then) {
    // What the dialog chose, for the work on the worker (written before it starts).
    struct Choice {
        QString path;
        QString shownName;
        SaveEncoding encoding = SaveEncoding::Ansi;
        bool waitCursor = false;
    };
    auto choice = std::make_shared<Choice>();
    Command command;
    command.prepare = [this, choice] {
        {
            const CurrentFolderKeeper folder;
            choice->path = main_.ui().Files().SaveFileName(&main_, encoding_);
        }
        if (choice->path.isEmpty()) return false;
        choice->shownName = ShownName(choice->path);
        choice->encoding = encoding_;
        choice->waitCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return true;
    };
    command.finish = [choice] {
        if (choice->waitCursor) QApplication::restoreOverrideCursor();
    };
    // The editor's own bytes are converted (ANSI) and written on the worker, in one go.
    command.reads = Reads::WholeText;
    command.stoppable = false;
    command.work = [choice, editor = main_.editor()](WorkInput& input) -> Landing {
        QString problem;
        if (WriteDocumentFile(choice->path, input.Utf8(), choice->encoding, problem)) {
            return landing::Window{[editor](std::function<void(bool)> done) {
                editor->MarkSaved();
                done(true);
            }};
        }
        if (choice->encoding == SaveEncoding::Ansi) {
            Fail(QStringLiteral("Cannot create file \"%1\". %2").arg(choice->shownName, problem));
        }
        return landing::Message{QStringLiteral("Неудалось создать файл"), /*failed=*/true};
    };
    return main_.pipeline().Run(std::move(command), [then = std::move(then)](Outcome outcome) {
        if (then) then(outcome == Outcome::Done);
    });
}

bool DocumentCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DroppedFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedFile(drop->mimeData());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            // The question, if any, is asked once the drop is over (the drag's own loop has ended).
            QMetaObject::invokeMethod(
                this, [this, path] { OpenFile(path); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

DocumentCommands& AttachDocumentCommands(MainWindow& main) { return *new DocumentCommands(main); }

void OpenDocumentFile(MainWindow& main, const QString& path) {
    if (auto* commands = main.findChild<DocumentCommands*>(QStringLiteral("DocumentCommands"))) {
        commands->OpenFile(path);
    }
}

}  // namespace vernalith
