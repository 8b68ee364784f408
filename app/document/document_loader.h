#pragma once

#include <cstddef>
#include <utility>

class QsciScintillaBase;

namespace vernalith {

// The editor control's document loader, as the control defines it: it is not in the control's public
// headers, so it is declared here, once, and tests/app/document_loader_test.cpp checks it against the
// control. Text is added in pieces, then the loader becomes a document the control can be switched to.
// The loader is that same document seen through another of its bases: its Release drops one reference
// of the document, as the control's own release message does, and frees it with the last. Adding text
// and releasing need no control, so any thread may do them.
//
// Declared outside an anonymous namespace on purpose: the objects come from the control's library, and a
// class with internal linkage and no implementation in sight would let the compiler assume that no
// object of it can exist.
class DocumentLoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~DocumentLoader() = default;
};

// A document of the control as the control's document messages take and give it. Never defined: a
// pointer to it is only ever handed back to the control.
struct ControlDocument;

// One reference to a control document. Dropping it (destruction, Reset) releases that reference, which
// frees the document when it was the last one: that needs no control, so it may happen on any thread.
class DocumentRef {
public:
    DocumentRef() = default;
    DocumentRef(DocumentRef&& other) noexcept
        : document_(std::exchange(other.document_, nullptr)), loader_(std::exchange(other.loader_, nullptr)) {}
    DocumentRef& operator=(DocumentRef&& other) noexcept;
    DocumentRef(const DocumentRef&) = delete;
    DocumentRef& operator=(const DocumentRef&) = delete;
    ~DocumentRef() { Reset(); }

    ControlDocument* get() const { return document_; }
    explicit operator bool() const { return document_ != nullptr; }

    // Another reference to the same document, taken through `control` (on the window's thread).
    DocumentRef Share(QsciScintillaBase& control) const;
    void Reset();

private:
    friend DocumentRef ConvertToDocument(DocumentLoader* loader);
    DocumentRef(ControlDocument* document, DocumentLoader* loader) : document_(document), loader_(loader) {}

    ControlDocument* document_ = nullptr;
    DocumentLoader* loader_ = nullptr;  // the same object, through which the reference is released
};

// A new, empty document to fill, made through `control` (on the window's thread). The loader holds the
// document's one reference until it is converted or released.
DocumentLoader* CreateDocumentLoader(QsciScintillaBase& control);

// Adds `length` bytes of text to the loader; false when the control ran out of memory on the way.
bool AddToLoader(DocumentLoader* loader, const char* data, size_t length);

// Releases a loader that was never converted (its document goes with it).
void ReleaseLoader(DocumentLoader* loader);

// Turns a filled loader into its document, with the loader's reference (any thread).
DocumentRef ConvertToDocument(DocumentLoader* loader);

}  // namespace vernalith
