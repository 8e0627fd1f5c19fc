/*
 * Reads a PDF from memory with qpdf, links one outline entry per usable bookmark into a chain,
 * hangs the chain on the document catalogue and writes the result back to memory. All failures
 * reported as standard exceptions, in reading or in writing, end in the same empty string.
 */
#include "report/pdf_outline.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace marlowen {

std::string withOutline(const std::string& pdf, const std::vector<PdfBookmark>& bookmarks) {
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    // qpdf reads from this buffer without taking a copy, so pdf must outlive document. The name
    // only serves in messages.
    document.processMemoryFile("report.pdf", pdf.data(), pdf.size());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();

    QPDFObjectHandle outlines = document.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    std::vector<QPDFObjectHandle> entries;
    for (const PdfBookmark& bookmark : bookmarks) {
      // The sign is tested before the cast, which would turn -1 into a huge index. With 3 pages, 0
      // to 2 are kept.
      if (bookmark.page < 0 || static_cast<std::size_t>(bookmark.page) >= pages.size()) continue;
      // The entries refer to their parent and to each other, so each must be an indirect object
      // that can be referenced.
      QPDFObjectHandle entry = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
      entry.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(bookmark.title));
      entry.replaceKey("/Parent", outlines);
      QPDFObjectHandle destination = QPDFObjectHandle::newArray();
      destination.appendItem(pages[static_cast<std::size_t>(bookmark.page)].getObjectHandle());
      destination.appendItem(QPDFObjectHandle::newName("/Fit"));
      entry.replaceKey("/Dest", destination);
      if (!entries.empty()) {
        entry.replaceKey("/Prev", entries.back());
        // A handle shares its object with the document, so this changes the entry already linked
        // in.
        entries.back().replaceKey("/Next", entry);
      }
      entries.push_back(entry);
    }
    if (!entries.empty()) {
      outlines.replaceKey("/First", entries.front());
      outlines.replaceKey("/Last", entries.back());
      // The count covers the entries kept, not the bookmarks given.
      outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(entries.size())));
    }
    QPDFObjectHandle root = document.getRoot();
    root.replaceKey("/Outlines", outlines);
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));

    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Without it the file would carry a random document identifier: the
    // same report gives the same bytes.
    writer.setDeterministicID(true);
    writer.write();
    // The buffer exists only after write has finished.
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace marlowen
