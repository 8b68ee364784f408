#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/document/document_loader.h"

namespace vernalith {

// A document built for the editor, possibly away from the window's thread, ready to become the editor's
// text (Editor::Adopt, or a step of its history). Created by Editor::NewDocument on the window's thread;
// Fill may run on any thread. Released unused when it goes out of scope without being taken.
class PreparedDocument {
public:
    PreparedDocument() = default;
    PreparedDocument(PreparedDocument&& other) noexcept;
    PreparedDocument& operator=(PreparedDocument&& other) noexcept;
    ~PreparedDocument();

    // Puts the text in as the editor's text model has it: every line break (CR LF, lone CR, lone LF,
    // U+2028) becomes CR LF; U+0000 stays. Call once, this or FillUtf8.
    void Fill(std::u16string_view text);
    // The same for valid UTF-8 bytes; bytes that already have CR LF breaks only go in as they are,
    // without a round trip through UTF-16.
    void FillUtf8(std::string_view utf8);
    bool Filled() const { return static_cast<bool>(document_); }

private:
    friend class Editor;
    explicit PreparedDocument(DocumentLoader* loader) : loader_(loader) {}
    void Release();
    void Convert();

    DocumentLoader* loader_ = nullptr;  // the control's loader, until Fill turns it into the document
    DocumentRef document_;              // the filled document, until the editor takes it
};

// Drops the editor's references to documents it no longer keeps on a thread of its own, so that freeing
// a large text (its buffers and per-line records) costs the window's thread nothing. Waits for the drops
// under way when it goes.
class DocumentDropper {
public:
    DocumentDropper() = default;
    DocumentDropper(const DocumentDropper&) = delete;
    DocumentDropper& operator=(const DocumentDropper&) = delete;
    ~DocumentDropper();

    void Drop(DocumentRef document);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<DocumentRef> queue_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace vernalith
