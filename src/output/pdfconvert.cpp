/*
 * Makes a stamped one-page PDF out of PostScript in two stages that hand over a string of bytes.
 * The first writes the text to a temporary file, runs the converter on it and reads the result
 * back. The second opens those bytes with libqpdf, cuts the document down to its first page, adds
 * the stamp and the entries, and writes it to memory, from where it is copied into a block for the
 * caller. Converter failures and libqpdf's exceptions both end in noPDF, which carries the reason
 * as the extra text.
 */
#include "output/pdfconvert.h"

// The current form of qpdf's shared pointers, without its transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "platform/runprogram.h"

namespace {
constexpr int kConverterSeconds = 120;
constexpr const char* kEmptyCode = "1";
std::string converterProgram = "gs";

[[noreturn]] void noPDF(const std::string& why) {
  oErrorAuxString(why.empty() ? nullptr : why.c_str());
  oError(kErrNoPDF);
}

// A file made for the call alone (mode 0600), removed with the object.
class TemporaryFile {
 public:
  explicit TemporaryFile(const char* suffix) {
    const char* folder = getenv("TMPDIR");
    path_ = std::string(folder && *folder ? folder : "/tmp") + "/zelkovar-XXXXXX" + suffix;
    // The X's are replaced in place, so path_ holds the real name afterwards. The suffix length
    // tells mkstemps how many characters follow them.
    fd_ = mkstemps(path_.data(), static_cast<int>(std::strlen(suffix)));
    if (fd_ < 0) noPDF(std::strerror(errno));
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }
  // A copy would close the descriptor and remove the file a second time.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  void write(const char* bytes, int32_t length) {
    for (int32_t done = 0; done < length;) {
      // A write may take only part of the bytes, so the loop goes on from where it stopped; an
      // interrupted one is simply tried again. Nothing is buffered in the program, so the
      // converter can read the text while the descriptor is still open.
      const ssize_t n = ::write(fd_, bytes + done, static_cast<size_t>(length - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) noPDF(std::strerror(errno));
      done += static_cast<int32_t>(n);
    }
  }
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// gs reads a "%" of an output file's name as a page number's place.
std::string outputFileArgument(const std::string& path) {
  std::string argument = "-sOutputFile=";
  for (const char c : path) {
    // The folder comes from TMPDIR and may hold a percent sign: /tmp/a%b is passed as /tmp/a%%b.
    if (c == '%') argument += '%';
    argument += c;
  }
  return argument;
}

// The first line of what gs said, or its exit status.
std::string converterMessage(const oProgramRun& run) {
  std::string message = run.errors.substr(0, run.errors.find('\n'));
  // A timeout is tested first and replaces whatever was printed. For a program that didn't start,
  // the error text is kept behind its name; the status is used only when there is no text.
  if (run.timedOut) message = converterProgram + " took too long and was stopped";
  else if (!run.started) message = converterProgram + ": " + message;
  else if (message.empty()) message = converterProgram + " ended with status " + std::to_string(run.exitStatus);
  return message.substr(0, 255);
}

std::string convertedByGhostscript(const char* postscript, int32_t length) {
  TemporaryFile input(".eps");
  TemporaryFile output(".pdf");
  input.write(postscript, length);
  const oProgramRun run = oRunProgram({converterProgram, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                       "-sDEVICE=pdfwrite", "-dEPSCrop", "-dFirstPage=1", "-dLastPage=1",
                                       outputFileArgument(output.path()), input.path()},
                                      kConverterSeconds);
  if (!run.started || run.timedOut || run.exitStatus != 0) noPDF(converterMessage(run));
  // The bytes are read before the two file objects go out of scope and remove their files.
  return output.contents();
}

// The stamp's content: the code in invisible Times-Bold at the origin,
// green at half opacity, outlined in blue.
std::string stampContent(const std::string& code) {
  std::string text;
  for (const char c : code) {
    // Parentheses and backslashes would end or alter a PDF string, so a(b) becomes a\(b\). The q
    // and Q around the stamp keep its colours and text mode from reaching the page's own drawing.
    if (c == '(' || c == ')' || c == '\\') text += '\\';
    text += c;
  }
  return "q /ZkStampState gs 0 1 0 rg 0 0 1 RG BT /ZkStamp 4 Tf 1 Tc 3 Tr 0 0 Td (" + text + ") Tj ET Q\n";
}

void addStamp(QPDF& document, QPDFPageObjectHelper& page, const std::string& code) {
  QPDFObjectHandle font = QPDFObjectHandle::parse(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /MacRomanEncoding >>");
  QPDFObjectHandle state = QPDFObjectHandle::parse("<< /Type /ExtGState /ca 0.5 /CA 1 >>");
  QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
  if (!resources.isDictionary()) {
    resources = QPDFObjectHandle::newDictionary();
    page.getObjectHandle().replaceKey("/Resources", resources);
  }
  // Merging in empty dictionaries makes sure both keys exist before the stamp's names are put into
  // them, and keeps the fonts and states the page already has.
  resources.mergeResources(QPDFObjectHandle::parse("<< /Font << >> /ExtGState << >> >>"));
  resources.getKey("/Font").replaceKey("/ZkStamp", document.makeIndirectObject(font));
  resources.getKey("/ExtGState").replaceKey("/ZkStampState", document.makeIndirectObject(state));
  // With true the stream goes before the page's own contents, so the page is painted over the
  // stamp.
  page.addPageContents(QPDFObjectHandle::newStream(&document, stampContent(code)), true);
}

void setEntries(QPDF& document, const oPDFEntries& entries) {
  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  const auto put = [&info](const char* key, const std::string& text) {
    if (!text.empty()) info.replaceKey(key, QPDFObjectHandle::newUnicodeString(text));
  };
  put("/Title", entries.title);
  put("/Author", entries.author);
  put("/Creator", entries.creator);
  // The new dictionary replaces the converter's whole /Info, so nothing it wrote there remains.
  document.getTrailer().replaceKey("/Info", document.makeIndirectObject(info));
}

// Keeps page 1 alone, with its box made explicit, as the one child of a
// page tree written whole: its kids and count are set whatever the
// converted tree held, and what the page inherited is its own.
QPDFPageObjectHelper firstPageAlone(QPDF& document) {
  QPDFPageDocumentHelper pages(document);
  std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
  if (all.empty()) noPDF("the converted document has no page");
  QPDFObjectHandle tree = document.getRoot().getKey("/Pages");
  if (!tree.isDictionary()) noPDF("the converted document has no page tree");
  // Inherited attributes must reach the page before its parent is changed below. Otherwise
  // resources held higher in the tree would be lost, and addStamp would give the page a nearly
  // empty dictionary.
  document.pushInheritedAttributesToPage();
  QPDFObjectHandle page = all[0].getObjectHandle();
  QPDFObjectHandle box = all[0].getMediaBox(true);
  if (!box.isRectangle()) noPDF("the converted page has no box");
  page.replaceKey("/MediaBox", box);
  page.replaceKey("/Parent", tree);
  tree.replaceKey("/Kids", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{page}));
  tree.replaceKey("/Count", QPDFObjectHandle::newInteger(1));
  return all[0];
}

std::string stamped(const std::string& converted, const std::string& code, const oPDFEntries& entries) {
  QPDF document;
  document.setSuppressWarnings(true);
  // libqpdf reads from this memory without copying it, so converted has to outlive document.
  document.processMemoryFile("converted", converted.data(), converted.size());
  QPDFPageObjectHelper page = firstPageAlone(document);
  addStamp(document, page, code);
  setEntries(document, entries);
  QPDFWriter writer(document);
  writer.setOutputMemory();
  // The file's ID is derived from its content instead of the time, so equal input doesn't give a
  // new ID on each run.
  writer.setDeterministicID(true);
  writer.setObjectStreamMode(qpdf_o_disable);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}
}  // namespace

void oStampPDF(const std::string& converted, const char* code, int32_t codeLength, const oPDFEntries& entries,
               char** pdf, int32_t* pdfLength) {
  const std::string codeText = codeLength > 0 ? std::string(code, static_cast<size_t>(codeLength)) : kEmptyCode;
  std::string result;
  std::string failure;
  try {
    result = stamped(converted, codeText, entries);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // Raised here, after the handler has ended, and cut to 255 characters like the converter's
  // messages.
  if (!failure.empty()) noPDF(failure.substr(0, 255));
  // Checked before the size is narrowed to 32 bits. Equality is refused too, because the block
  // holds one more byte, a closing zero that *pdfLength doesn't count.
  if (result.size() >= static_cast<size_t>(kMaxBlockSize)) oError(kErrOutOfMemory);
  *pdfLength = static_cast<int32_t>(result.size());
  *pdf = static_cast<char*>(oAllocMem(*pdfLength + 1));
  std::memcpy(*pdf, result.data(), result.size());
  (*pdf)[*pdfLength] = 0;
}

void oConvertPStoPDF(const char* postscript, int32_t length, const char* code, int32_t codeLength,
                     const oPDFEntries& entries, char** pdf, int32_t* pdfLength) {
  oStampPDF(convertedByGhostscript(postscript, length), code, codeLength, entries, pdf, pdfLength);
}

void oSetPDFConverterProgram(const std::string& program) { converterProgram = program; }
