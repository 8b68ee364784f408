#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "app/document/file_dialogs.h"
#include "app/main_window.h"

namespace vernalith {

class Highlighting;
struct Command;

// The editor's document commands: "открыть как..." (`OpenDocument`), "сохранить как..."
// (`SaveDocument`), files dropped onto the editor or named at start, the question before an unsaved
// text would go, and the highlighting. Opening and saving run through the command pipeline: the file
// is read or written on its worker.
class DocumentCommands : public QObject {
    Q_OBJECT

public:
    explicit DocumentCommands(MainWindow& main);

    // The open dialog, after the question about an unsaved text; the chosen file opens.
    void OpenDocument();
    // The save dialog; the text is written to the chosen file. `then` learns whether it was saved.
    // False when it could not start (a command runs).
    bool SaveDocument(std::function<void(bool saved)> then = {});
    // Opens a file as "открыть как..." does once a file is chosen, after the question about an unsaved
    // text (a file named at start, one dropped).
    void OpenFile(const QString& path);

    // Whether the text may go now: asks "Текст изменён. Сохранить изменения?" when it is unsaved; "Да"
    // runs the save dialog, and `afterSave` once the text was saved.
    MainWindow::TextDecision TextMayGo(std::function<void()> afterSave);

    Highlighting& highlighting() { return *highlighting_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Reads `path` into a new editor document, which starts a new history.
    Command OpenCommand(const QString& path);

    MainWindow& main_;
    Highlighting* highlighting_;
    // The save dialog's encoding, kept for the run.
    SaveEncoding encoding_ = SaveEncoding::Ansi;
};

// Attaches the document commands to the main window.
DocumentCommands& AttachDocumentCommands(MainWindow& main);

// Opens a file as a dropped one does (a file named at start).
void OpenDocumentFile(MainWindow& main, const QString& path);

}  // namespace vernalith
