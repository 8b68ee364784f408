/*
 * Wraps the control's loader messages: a loader is made through the control, filled with text,
 * then converted to a DocumentRef. Each DocumentRef releases its one reference through the stored
 * loader pointer.
 */
#include "app/document/document_loader.h"

#include <Qsci/qsciscintillabase.h>

namespace vernalith {

DocumentRef& DocumentRef::operator=(DocumentRef&& other) noexcept {
    if (this != &other) {
        // Releases this reference before taking over the other's, so the old document is not
        // leaked; the self-check stops a self-move releasing its own.
        Reset();
        document_ = std::exchange(other.document_, nullptr);
        loader_ = std::exchange(other.loader_, nullptr);
    }
    return *this;
}

DocumentRef DocumentRef::Share(QsciScintillaBase& control) const {
    if (!document_) return {};
    // The copy keeps the same loader, so its release goes the same way.
    control.SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0UL, static_cast<void*>(document_));
    return DocumentRef(document_, loader_);
}

void DocumentRef::Reset() {
    if (loader_) loader_->Release();
    document_ = nullptr;
    loader_ = nullptr;
}

DocumentLoader* CreateDocumentLoader(QsciScintillaBase& control) {
    return reinterpret_cast<DocumentLoader*>(control.SendScintilla(QsciScintillaBase::SCI_CREATELOADER, 0UL, 0L));
}

bool AddToLoader(DocumentLoader* loader, const char* data, size_t length) {
    // Any nonzero result counts as failure.
    return loader->AddData(data, static_cast<ptrdiff_t>(length)) == 0;
}

void ReleaseLoader(DocumentLoader* loader) {
    if (loader) loader->Release();
}

DocumentRef ConvertToDocument(DocumentLoader* loader) {
    return DocumentRef(static_cast<ControlDocument*>(loader->ConvertToDocument()), loader);
}

}  // namespace vernalith
