// The editor control's loader interface, as document_loader.h declares it, against the control itself: a
// loader takes text in pieces and becomes the document the control shows, byte for byte; the typed
// references keep a document alive while one is held and release it from any thread. (In the
// AddressSanitizer build a wrong declaration, a lost reference or one released twice fails here.)
#include "app/document/document_loader.h"

#include <Qsci/qsciscintillabase.h>

#include <QTest>
#include <string>
#include <string_view>
#include <thread>

using namespace vernalith;

namespace {

std::string_view Shown(QsciScintillaBase& control) {
    const auto length = static_cast<size_t>(control.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    return {reinterpret_cast<const char*>(control.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)), length};
}

void Show(QsciScintillaBase& control, const DocumentRef& document) {
    control.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, static_cast<void*>(document.get()));
}

DocumentRef Loaded(QsciScintillaBase& control, std::string_view text) {
    DocumentLoader* loader = CreateDocumentLoader(control);
    if (!AddToLoader(loader, text.data(), text.size())) return {};
    return ConvertToDocument(loader);
}

}  // namespace

class DocumentLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void aLoaderBecomesTheDocumentTheControlShows() {
        QsciScintillaBase control;
        DocumentLoader* loader = CreateDocumentLoader(control);
        QVERIFY(loader);
        const std::string pieces[] = {"ab", std::string("\0c", 2), "\r\n\xD0\xB6\xD1\x91", "",
                                      std::string(100000, 'x')};
        std::string whole;
        for (const std::string& piece : pieces) {
            QVERIFY(AddToLoader(loader, piece.data(), piece.size()));
            whole += piece;
        }
        const DocumentRef document = ConvertToDocument(loader);
        QVERIFY(document);
        Show(control, document);
        QVERIFY(Shown(control) == whole);
        QCOMPARE(control.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 2L);
        // The document the conversion gives is the one the control's document messages name.
        QCOMPARE(control.SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER),
                 static_cast<long>(reinterpret_cast<intptr_t>(document.get())));
    }

    void aDocumentLivesWhileAReferenceIsHeld() {
        QsciScintillaBase control;
        QsciScintillaBase reader;
        DocumentRef first = Loaded(control, "first text");
        Show(control, first);
        DocumentRef kept = first.Share(control);
        first.Reset();
        QVERIFY(!first);
        // The control lets it go for another document; the shared reference keeps it.
        DocumentRef second = Loaded(control, "second");
        Show(control, second);
        Show(reader, kept);
        QVERIFY(Shown(reader) == "first text");
        // Released on another thread while the reader still shows it: the reader's own reference keeps it.
        std::thread([released = std::move(kept)]() mutable { released.Reset(); }).join();
        QVERIFY(Shown(reader) == "first text");
        // Moved references are one reference, released once.
        DocumentRef moved = std::move(second);
        QVERIFY(!second);
        QVERIFY(moved);
        Show(reader, moved);
        QVERIFY(Shown(reader) == "second");
    }

    void aLoaderNeverConvertedIsReleased() {
        QsciScintillaBase control;
        DocumentLoader* loader = CreateDocumentLoader(control);
        QVERIFY(AddToLoader(loader, "unused", 6));
        ReleaseLoader(loader);
        ReleaseLoader(nullptr);
    }
};

QTEST_MAIN(DocumentLoaderTest)
#include "document_loader_test.moc"
