#include "app/editor.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <QFont>
#include <QKeyEvent>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <utility>

#include "core/editor_text.h"
#include "core/encoding.h"
#include "core/fast_transcode.h"

namespace vernalith {
namespace {

// What the control keeps per line of a document besides its text and styles (line starts, the UTF-16
// line index), for the history's estimate of a document's size: measured, about 12 bytes a line, with
// some room.
constexpr size_t kBytesPerLine = 16;

}  // namespace

Editor::Editor(QWidget* parent)
    : QsciScintilla(parent), documentMaker_(new QsciScintillaBase(this)), history_({}, kDefaultHistoryLimit) {
    documentMaker_->hide();
    setObjectName("richedit1");
    setUtf8(true);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    ApplyLook();
    ApplyDocumentSettings();
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (silent_) return;
        notifying_ = true;
        emit Changed();
        notifying_ = false;
    });
    // Texts that come in other than by typing (the accessibility interface, input methods, the
    // control's own insertion calls) may bring lone CR or LF: they become CR LF right after the edit,
    // as the control takes no edits while it reports one. Undo and redo put back what was there.
    // Every edit of the shown document other than its own undo and redo (typing, a selection command)
    // is a new step of its typing history: the history's F4 is given up and the steps ahead go.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int, int, int, int, int, int) {
                if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))) return;
                if (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) return;
                OnEdited(length);
                if (insertingClean_) return;
                if (BreaksNeedFixing(type, position, text, length)) ScheduleBreakFix();
            });
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z walk the whole history (keys of the main window), not only the shown
    // document's typing.
    for (const QsciCommand::Command command : {QsciCommand::Undo, QsciCommand::Redo}) {
        QsciCommand* binding = standardCommands()->find(command);
        binding->setKey(0);
        binding->setAlternateKey(0);
    }
    // The editor starts with an empty document of its own making, the first step of its history.
    PreparedDocument first = NewDocument();
    first.Fill(u"");
    history_.ReplaceCurrent(Take(first), 0);
    ShowCurrent(false);
    history_.Current().bytes = ShownBytes();
}

Editor::~Editor() = default;

namespace {

// True when `bytes` holds a CR not followed by LF or an LF not preceded by CR.
bool HasLoneBreak(std::string_view bytes) { return !HasOnlyCrLfBreaks(bytes, BreakSet::CrOrLf); }

std::string WithCrLfBytes(std::string_view bytes) { return WithCrLfBreaks(bytes, BreakSet::CrOrLf); }

}  // namespace

bool Editor::BreaksNeedFixing(int type, long position, const char* text, int length) const {
    auto* self = const_cast<Editor*>(this);
    const auto charAt = [self](long at) {
        return at < 0 ? 0L : self->SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(at));
    };
    // An edit may leave half of a CR LF pair at either of its ends.
    const long end = (type & SC_MOD_INSERTTEXT) ? position + length : position;
    if (charAt(position) == '\n' && charAt(position - 1) != '\r') return true;
    if (charAt(end - 1) == '\r' && charAt(end) != '\n') return true;
    if (charAt(end) == '\n' && charAt(end - 1) != '\r') return true;
    if (!(type & SC_MOD_INSERTTEXT) || !text || length <= 0) return false;
    const std::string_view bytes(text, static_cast<size_t>(length));
    if (!std::memchr(text, '\r', bytes.size()) && !std::memchr(text, '\n', bytes.size())) return false;
    return HasLoneBreak(bytes);
}

void Editor::ScheduleBreakFix() {
    if (breakFixPending_) return;
    breakFixPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { FixBreaks(); }, Qt::QueuedConnection);
}

void Editor::FixBreaks() {
    // Not while the change notification of the edit itself is being handled, nor while a command reads
    // the text (the lock repairs the breaks before it is taken and asks again when it ends).
    if (!breakFixPending_ || notifying_ || locked_) return;
    breakFixPending_ = false;
    SendScintilla(SCI_CONVERTEOLS, static_cast<unsigned long>(SC_EOL_CRLF));
}

QByteArray Editor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QByteArray bytes = QsciScintillaBase::fromMimeData(source, rectangular);
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!HasLoneBreak(view)) return bytes;
    const std::string fixed = WithCrLfBytes(view);
    return QByteArray(fixed.data(), static_cast<qsizetype>(fixed.size()));
}

namespace {

QFont TextFont() {
    QFont font("Courier New", 10);
    font.setStyleHint(QFont::Monospace);
    return font;
}

}  // namespace

void Editor::ApplyFonts() {
    setFont(TextFont());
    QFont numbers("Courier New", 8);
    numbers.setStyleHint(QFont::Monospace);
    setMarginsFont(numbers);
    setMarginsForegroundColor(Qt::gray);
    // The control paints one colour per margin, not a gradient: the gutter takes the gradient's end
    // colour.
    setMarginsBackgroundColor(QColor(214, 219, 252));
}

void Editor::ApplyLook() {
    ApplyFonts();
    setMarginLineNumbers(0, true);
    setMarginWidth(0, "000000");
    setAutoIndent(true);
    setTabWidth(8);
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setEdgeMode(QsciScintilla::EdgeNone);
    setWrapMode(QsciScintilla::WrapNone);
    // The editor shows no annotations. Left visible (the control's default), switching to a new
    // document walks every line for its annotation height: 22 of 31 ms on 2.4 million lines.
    setAnnotationDisplay(QsciScintilla::AnnotationHidden);
    // The caret may stand beyond the end of a line; typing there fills the gap with spaces.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, static_cast<unsigned long>(SCVS_USERACCESSIBLE));
    FollowLongestLine(true);
    // The control's own layout cache (the caret's line) is kept: caching the page did not make typing in
    // a very long line faster, and made repaints of a large highlighted text during a command slower.
}

void Editor::SetHighlighter(QsciLexer* lexer) {
    if (lexer) {
        lexer->setDefaultFont(TextFont());
        lexer->setFont(TextFont());
    }
    setLexer(lexer);
    if (!lexer) {
        // Without a highlighter the text keeps no colours from the previous one.
        SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_NULL));
        SendScintilla(SCI_CLEARDOCUMENTSTYLE);
    }
    ApplyFonts();
}

void Editor::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_End && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        GoToSmartEnd(modifiers == Qt::ShiftModifier);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

// End goes first just after the last non-blank character of the line and, pressed there, to the
// line's end.
void Editor::GoToSmartEnd(bool extend) {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    long lastText = end;
    while (lastText > start) {
        const long c = SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(lastText - 1));
        if (c != ' ' && c != '\t') break;
        --lastText;
    }
    const bool atTextEnd = caret == lastText && SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) == 0;
    const long target = (atTextEnd || lastText == start) ? end : lastText;
    if (extend) {
        SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(target));
    } else {
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(target));
    }
    SendScintilla(SCI_CHOOSECARETX);
    SendScintilla(SCI_SCROLLCARET);
}

namespace {

std::string_view StoredText(QsciScintillaBase& control) {
    const auto length = static_cast<size_t>(control.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (length == 0) return {};
    return {reinterpret_cast<const char*>(control.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)), length};
}

}  // namespace

std::u16string Editor::Text() const {
    return *FastDecodeUtf8(StoredText(*const_cast<Editor*>(this)), /*strict=*/false, /*editorBreaks=*/false);
}

void Editor::ReplaceText(std::u16string_view text) {
    PreparedDocument document = NewDocument();
    document.Fill(text);
    Adopt(std::move(document));
}

PreparedDocument Editor::NewDocument() { return PreparedDocument(CreateDocumentLoader(*documentMaker_)); }

Editor::StepDocument Editor::Take(PreparedDocument& document) {
    if (!document.Filled()) document.Fill(u"");
    return StepDocument{std::move(document.document_)};
}

void Editor::Adopt(PreparedDocument document) {
    if (!Unlocked()) return;
    StepDocument outgoing = history_.ReplaceCurrent(Take(document), 0);
    ShowCurrent(false);
    history_.Current().bytes = ShownBytes();
    // The control let the outgoing document go when it showed the new one: the history's reference is
    // its last, and it is freed away from the window's thread.
    std::vector<StepDocument> dropped = history_.Trim();
    dropped.push_back(std::move(outgoing));
    Drop(std::move(dropped));
    emit HistoryChanged();
}

void Editor::AddStep(PreparedDocument document, StepOrigin origin) {
    if (!Unlocked()) return;
    LeaveCurrent();
    std::vector<StepDocument> dropped = history_.Push(Take(document), origin, 0);
    ShowCurrent(false);
    history_.Current().bytes = ShownBytes();
    for (StepDocument& more : history_.Trim()) dropped.push_back(std::move(more));
    Drop(std::move(dropped));
    emit HistoryChanged();
}

void Editor::StartHistory(PreparedDocument document) {
    if (!Unlocked()) return;
    std::vector<StepDocument> dropped = history_.Reset(Take(document));
    ShowCurrent(false);
    history_.Current().bytes = ShownBytes();
    Drop(std::move(dropped));
    MarkSaved();
    emit HistoryChanged();
}

bool Editor::UndoStep() {
    if (!Unlocked()) return false;
    LeaveCurrent();
    return Walk(history_.Back(SendScintilla(SCI_CANUNDO) != 0));
}

bool Editor::RedoStep() {
    if (!Unlocked()) return false;
    LeaveCurrent();
    return Walk(history_.Forward(SendScintilla(SCI_CANREDO) != 0));
}

bool Editor::CanUndoLastCommand() const { return history_.UndoLastCommandAvailable(); }

void Editor::UndoLastCommand() {
    if (!Unlocked()) return;
    LeaveCurrent();
    Walk(history_.UndoLastCommand());
}

bool Editor::Walk(HistoryMove move) {
    switch (move) {
        case HistoryMove::None:
            return false;
        case HistoryMove::UndoTyping:
            SendScintilla(SCI_UNDO);
            break;
        case HistoryMove::RedoTyping:
            SendScintilla(SCI_REDO);
            break;
        case HistoryMove::Switch:
            ShowCurrent(true);
            break;
    }
    // The step left behind may have grown since it was measured.
    Drop(history_.Trim());
    emit HistoryChanged();
    return true;
}

std::u16string Editor::UndoSnapshot() const {
    const std::optional<size_t> target = history_.UndoLastCommandTarget();
    return target ? TextOf(history_.At(*target).document.document) : std::u16string();
}

std::u16string Editor::TextOf(const DocumentRef& document) const {
    documentMaker_->SendScintilla(SCI_SETDOCPOINTER, 0UL, static_cast<void*>(document.get()));
    std::u16string text = *FastDecodeUtf8(StoredText(*documentMaker_), /*strict=*/false, /*editorBreaks=*/false);
    // The hidden control lets the document go again (it takes a new empty one of its own).
    documentMaker_->SendScintilla(SCI_SETDOCPOINTER, 0UL, static_cast<void*>(nullptr));
    return text;
}

void Editor::SetHistoryLimit(size_t bytes) {
    Drop(history_.SetLimit(bytes));
    emit HistoryChanged();
}

bool Editor::HasUnsavedChanges() const {
    auto* self = const_cast<Editor*>(this);
    if (!hasFile_) return self->SendScintilla(SCI_GETLENGTH) > 0;
    return !history_.AtSavedVersion() || self->SendScintilla(SCI_GETMODIFY) != 0;
}

void Editor::MarkSaved() {
    SendScintilla(SCI_SETSAVEPOINT);
    history_.MarkSaved();
    hasFile_ = true;
}

void Editor::ShowCurrent(bool restoreView) {
    const StepDocument& step = history_.Current().document;
    breakFixPending_ = false;  // whatever the old text needed, it is not shown any more
    silent_ = true;
    insertingClean_ = true;
    SendScintilla(SCI_SETDOCPOINTER, 0UL, static_cast<void*>(step.document.get()));
    lineIndexReady_ = (SendScintilla(SCI_GETLINECHARACTERINDEX) & SC_LINECHARACTERINDEX_UTF16) != 0;
    // A loaded document starts without a typing history, and collects one from here.
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    ApplyDocumentSettings();
    FollowLongestLine(SendScintilla(SCI_GETLENGTH) < kLongestLineTrackedBelow);
    if (restoreView) {
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(step.anchor), step.caret);
        SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(step.firstLine));
        SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(step.xOffset));
    } else {
        SendScintilla(SCI_GOTOPOS, 0);
    }
    insertingClean_ = false;
    silent_ = false;
}

void Editor::LeaveCurrent() {
    StepDocument& step = history_.Current().document;
    step.anchor = SendScintilla(SCI_GETANCHOR);
    step.caret = SendScintilla(SCI_GETCURRENTPOS);
    step.firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    step.xOffset = SendScintilla(SCI_GETXOFFSET);
    history_.Current().bytes = ShownBytes();
}

size_t Editor::ShownBytes() const {
    auto* self = const_cast<Editor*>(this);
    const auto length = static_cast<size_t>(self->SendScintilla(SCI_GETLENGTH));
    const auto lines = static_cast<size_t>(self->SendScintilla(SCI_GETLINECOUNT));
    // The text and its styles, a byte each per byte of text.
    return 2 * length + kBytesPerLine * lines + history_.Current().document.editedBytes;
}

void Editor::OnEdited(int length) {
    if (silent_) return;
    history_.Current().document.editedBytes += static_cast<size_t>(std::max(length, 0));
    const bool undoWasAvailable = history_.UndoLastCommandAvailable();
    std::vector<StepDocument> dropped = history_.Edited();
    if (!undoWasAvailable && dropped.empty()) return;
    Drop(std::move(dropped));
    emit HistoryChanged();
}

void Editor::Drop(std::vector<StepDocument> documents) {
    for (StepDocument& step : documents) dropper_.Drop(std::move(step.document));
}

bool Editor::Unlocked() const {
    Q_ASSERT_X(!locked_, "Editor", "the text changed while a command has it locked");
    return !locked_;
}

void Editor::ApplyDocumentSettings() {
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
    SendScintilla(SCI_SETTABWIDTH, 8);
    SendScintilla(SCI_SETUSETABS, 0);
    SendScintilla(SCI_SETTABINDENTS, 1);
    SendScintilla(SCI_SETBACKSPACEUNINDENTS, 1);
    if (QsciLexer* highlighter = lexer()) {
        // The language, keywords and properties live with the document; the styles with the view.
        SendScintilla(SCI_SETLEXERLANGUAGE, 0UL, highlighter->lexer());
        for (int set = 0; set < 9; ++set) {
            if (const char* words = highlighter->keywords(set + 1)) {
                SendScintilla(SCI_SETKEYWORDS, static_cast<unsigned long>(set), words);
            }
        }
        highlighter->refreshProperties();
    } else {
        SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_NULL));
    }
}

void Editor::FollowLongestLine(bool follow) {
    // Following, the horizontal scroll bar shows only when a line is wider than the view and its range
    // grows with the widest line painted. On a large highlighted text the control answers the bar's
    // appearing with a pass that colours the whole text (seconds at 16 MB), so there the range is
    // fixed instead and the bar always shown.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, follow ? 1UL : 0UL);
    SendScintilla(SCI_SETSCROLLWIDTH, follow ? 1UL : static_cast<unsigned long>(kFixedScrollWidth));
}

void Editor::EnsureLineIndex() const {
    if (lineIndexReady_) return;
    const_cast<Editor*>(this)->SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    lineIndexReady_ = true;
}

void Editor::Clear() { ReplaceText(u""); }

bool Editor::HasInputFocus() const { return hasFocus(); }

long Editor::PositionOfOffset(size_t offset) const {
    EnsureLineIndex();
    auto* self = const_cast<Editor*>(this);
    const long line = self->SendScintilla(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset),
                                          static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long lineStart = self->SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineIndex = self->SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                               static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    return self->SendScintilla(SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart),
                               static_cast<long>(offset) - lineIndex);
}

size_t Editor::OffsetOfPosition(long position) const {
    EnsureLineIndex();
    auto* self = const_cast<Editor*>(this);
    const long line = self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = self->SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineIndex = self->SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                               static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long units = self->SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart), position);
    return static_cast<size_t>(lineIndex + units);
}

size_t Editor::SelectionStart() const {
    return OffsetOfPosition(const_cast<Editor*>(this)->SendScintilla(SCI_GETSELECTIONSTART));
}

size_t Editor::SelectionLength() const {
    auto* self = const_cast<Editor*>(this);
    const long start = self->SendScintilla(SCI_GETSELECTIONSTART);
    const long end = self->SendScintilla(SCI_GETSELECTIONEND);
    return static_cast<size_t>(self->SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(start), end));
}

std::u16string Editor::SelectedText() const {
    auto* self = const_cast<Editor*>(this);
    const long start = self->SendScintilla(SCI_GETSELECTIONSTART);
    const long end = self->SendScintilla(SCI_GETSELECTIONEND);
    if (end <= start) return {};
    const char* data = reinterpret_cast<const char*>(
        self->SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return DecodeUtf8(std::string_view(data, static_cast<size_t>(end - start)));
}

void Editor::ReplaceSelection(std::u16string_view text) {
    if (!Unlocked()) return;
    FixBreaks();
    const std::string utf8 = EncodeUtf8(WithCrLfBreaks(text));
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    insertingClean_ = true;
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.data());
    insertingClean_ = false;
    const long caret = start + static_cast<long>(utf8.size());
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(caret), caret);
}

void Editor::SetSelectionStart(size_t position) {
    const long pos = PositionOfOffset(std::min(position, TextLength()));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(pos), pos);
}

void Editor::SetSelectionLength(size_t length) {
    const size_t start = SelectionStart();
    const long from = PositionOfOffset(start);
    const long to = PositionOfOffset(std::min(start + length, TextLength()));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), to);
}

size_t Editor::LineCount() const {
    auto* self = const_cast<Editor*>(this);
    if (self->SendScintilla(SCI_GETLENGTH) == 0) return 0;
    return static_cast<size_t>(self->SendScintilla(SCI_GETLINECOUNT));
}

size_t Editor::TextLength() const {
    auto* self = const_cast<Editor*>(this);
    const long length = self->SendScintilla(SCI_GETLENGTH);
    return static_cast<size_t>(self->SendScintilla(SCI_COUNTCODEUNITS, 0UL, length));
}

TextLease::TextLease(std::atomic<int>& leases, std::string_view bytes, size_t offset)
    : leases_(&leases), bytes_(bytes), offset_(offset) {
    ++*leases_;
}

TextLease::TextLease(TextLease&& other) noexcept
    : leases_(std::exchange(other.leases_, nullptr)), bytes_(other.bytes_), offset_(other.offset_) {}

TextLease::~TextLease() {
    if (leases_) --*leases_;
}

EditorLock::EditorLock(Editor& editor) : editor_(editor) {
    Q_ASSERT_X(!editor_.locked_, "EditorLock", "the editor is locked already");
    editor_.FixBreaks();
    editor_.locked_ = true;
    editor_.setReadOnly(true);
}

EditorLock::~EditorLock() {
    // A lease that outlived its lock could be read while the text changes under it.
    if (leases_ != 0) qFatal("EditorLock: a lease on the editor's text outlived the lock");
    editor_.setReadOnly(false);
    editor_.locked_ = false;
    if (editor_.breakFixPending_) {
        editor_.breakFixPending_ = false;
        editor_.ScheduleBreakFix();
    }
}

TextLease EditorLock::Lease(long from, long to) const {
    // The gap of the control's buffer goes to its end (if it is not there already) and stays there: the
    // document takes no edit while the lock lasts.
    const char* data = reinterpret_cast<const char*>(editor_.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const size_t offset = from == 0 ? 0 : editor_.OffsetOfPosition(from);
    return TextLease(leases_, std::string_view(data + from, static_cast<size_t>(to - from)), offset);
}

TextLease EditorLock::WholeText() const { return Lease(0, editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)); }

TextLease EditorLock::Selection() const {
    return Lease(editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                 editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

TextLease EditorLock::SelectionWithItsLine() const {
    const long start = editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long line = editor_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    return Lease(editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)),
                 editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

}  // namespace vernalith
