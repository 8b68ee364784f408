#include "app/prepared_document.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/editor_text.h"
#include "core/encoding.h"
#include "core/fast_transcode.h"

namespace vernalith {

namespace {

// The loader reports running out of memory by its return value; a document missing part of its text
// must never be shown (and saved over the file it came from), so that ends the fill.
void AddPiece(DocumentLoader* loader, std::string_view piece) {
    if (!AddToLoader(loader, piece.data(), piece.size())) throw std::bad_alloc();
}

// The length of the line break starting at byte i of valid UTF-8, 0 when none starts there.
size_t BreakAt(const unsigned char* data, size_t size, size_t i) {
    return LineBreakAt(data, size, i, BreakSet::WholeText);
}

// Hands the loader the bytes with every break as CR LF, a megabyte or so at a time. Text with CR LF
// breaks only (a file saved by the editor) goes in as it is, without a copy.
void AddWithCrLfBreaks(DocumentLoader* loader, std::string_view utf8) {
    constexpr size_t kPiece = size_t{1} << 20;
    const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    std::string piece;
    size_t runStart = 0;  // the bytes from runStart to i go in unchanged
    for (size_t i = 0; i < size;) {
        const size_t length = MayStartLineBreak(data[i], BreakSet::WholeText) ? BreakAt(data, size, i) : 0;
        if (length == 0 || (length == 2 && data[i] == '\r')) {
            i += length == 0 ? 1 : 2;
            continue;
        }
        if (piece.empty() && i - runStart >= kPiece) {
            AddPiece(loader, utf8.substr(runStart, i - runStart));
        } else {
            piece.append(utf8, runStart, i - runStart);
        }
        piece += "\r\n";
        i += length;
        runStart = i;
        if (piece.size() >= kPiece) {
            AddPiece(loader, piece);
            piece.clear();
        }
    }
    if (!piece.empty()) AddPiece(loader, piece);
    if (runStart < size) AddPiece(loader, utf8.substr(runStart));
}

}  // namespace

PreparedDocument::PreparedDocument(PreparedDocument&& other) noexcept
    : loader_(std::exchange(other.loader_, nullptr)), document_(std::move(other.document_)) {}

PreparedDocument& PreparedDocument::operator=(PreparedDocument&& other) noexcept {
    if (this != &other) {
        Release();
        loader_ = std::exchange(other.loader_, nullptr);
        document_ = std::move(other.document_);
    }
    return *this;
}

PreparedDocument::~PreparedDocument() { Release(); }

void PreparedDocument::Release() {
    ReleaseLoader(std::exchange(loader_, nullptr));
    document_.Reset();
}

void PreparedDocument::Convert() { document_ = ConvertToDocument(std::exchange(loader_, nullptr)); }

void PreparedDocument::Fill(std::u16string_view text) {
    DocumentLoader* loader = loader_;
    // Encoded a megabyte at a time, every break written as CR LF on the way.
    EncodeText(text, TextEncoding::Utf8, /*editorBreaks=*/true, /*lfBreaks=*/false,
               [&](std::string_view piece) { AddPiece(loader, piece); });
    Convert();
}

void PreparedDocument::FillUtf8(std::string_view utf8) {
    AddWithCrLfBreaks(loader_, utf8);
    Convert();
}

DocumentDropper::~DocumentDropper() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void DocumentDropper::Drop(DocumentRef document) {
    if (!document) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(document));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void DocumentDropper::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::vector<DocumentRef> dropping;
        dropping.swap(queue_);
        lock.unlock();
        dropping.clear();  // each release may free a whole text
        lock.lock();
    }
}

}  // namespace vernalith
