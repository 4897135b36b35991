// Print jobs written to files, on a file made beside the target, which
// replaces the target only when the job is sent; a job dropped leaves no
// file and the target as it was. A PDF is cairo's PDF surface; a
// PostScript file is a structured document of the program's own
// PostScript pages, each page's sections between "%%BeginDocument: page"
// and "%%EndDocument" so that readers of the structure see only its pages.
#include <cairo-pdf.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/error.h"
#include "platform/headless.h"
#include "platform/printjob.h"
#include "platform/printpostscript.h"
#include "platform/surface_cairo.h"

namespace {
// Cairo calls this with each piece of the PDF. A short write is reported as an error, which cairo
// keeps in the surface's status, where finishDocument finds it.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                              : CAIRO_STATUS_WRITE_ERROR;
}

// beginPrintJob creates a cairo document for PDF jobs alone, so a job without one is PostScript.
bool isPostScriptFile(const oPrintJob* job) { return !job->document; }

void writeJobText(oPrintJob* job, const char* text, size_t length) {
  // The failure is remembered rather than returned, so callers can write on and finishDocument
  // gives the verdict once.
  if (std::fwrite(text, 1, length, job->file) != length) job->writeFailed = true;
}

void writeJobLine(oPrintJob* job, const std::string& line) {
  writeJobText(job, line.data(), line.size());
  writeJobText(job, "\n", 1);
}

void writePostScriptHeader(oPrintJob* job) {
  const oPageSetup& setup = job->setup;
  writeJobLine(job, "%!PS-Adobe-3.0");
  writeJobLine(job, "%%Creator: Zelkovar");
  // The number of pages is not known yet; "(atend)" defers it to the trailer that finishDocument
  // writes.
  writeJobLine(job, "%%Pages: (atend)");
  // The bounding box takes whole points, so the sizes are rounded: 595.28 by 841.89 becomes 595
  // 842. The PageSize below keeps the fractions.
  writeJobLine(job, "%%BoundingBox: 0 0 " + std::to_string(static_cast<long>(setup.paperWidth + 0.5)) + " " +
                        std::to_string(static_cast<long>(setup.paperHeight + 0.5)));
  writeJobLine(job, "%%EndComments");
  writeJobLine(job, "%%BeginProlog");
  writeJobLine(job, "%%EndProlog");
  writeJobLine(job, "%%BeginSetup");
  char media[80];
  std::snprintf(media, sizeof media, "<< /PageSize [%.6g %.6g] >> setpagedevice", setup.paperWidth, setup.paperHeight);
  writeJobLine(job, media);
  writeJobLine(job, "%%EndSetup");
}

}  // namespace

void oBeginJobPage(oPrintJob* job, cairo_surface_t* surface, int32_t resolution) {
  const oPageSetup& setup = job->setup;
  job->page.image = surface;
  job->page.cr = cairo_create(surface);
  // Moving before scaling keeps the left and top margins out of the print scale. At resolution 300
  // and a choice of 50 percent the scale is 72 / 300 * 0.5 = 0.12, so 300 units cover 36 points.
  cairo_translate(job->page.cr, setup.left, setup.top);
  const double scale = 72.0 / (resolution > 0 ? resolution : 72) * job->choice.scale / 100.0;
  cairo_scale(job->page.cr, scale, scale);
}

void oEndJobPage(oPrintJob* job) {
  cairo_show_page(job->page.cr);
  cairo_destroy(job->page.cr);
  job->page.cr = nullptr;
}

// On failure the answer is null and the reason is in error; on success error is left untouched.
// The job returned must go to endPrintJob, which frees it whether or not it is sent.
oPrintJob* oHeadlessBackend::beginPrintJob(const oPrintChoice& choice, const oPageSetup& setup, int16_t* error) {
  if (choice.file.empty()) {
    *error = kErrPrintFailed;
    return nullptr;
  }
  auto* job = new oPrintJob;
  job->choice = choice;
  job->setup = setup;
  int fileError = 0;
  job->file = createFileBeside(choice.file, &job->tempPath, &fileError);
  if (!job->file) {
    delete job;
    *error = static_cast<int16_t>(fileError);
    return nullptr;
  }
  if (choice.format == oPrintFormat::postscript) writePostScriptHeader(job);
  else job->document = cairo_pdf_surface_create_for_stream(writeToFile, job->file, setup.paperWidth, setup.paperHeight);
  return job;
}

oSurface* oHeadlessBackend::beginPrintPage(oPrintJob* job, int32_t resolution) {
  if (isPostScriptFile(job)) {
    ++job->pages;
    writeJobLine(job, "%%Page: " + std::to_string(job->pages) + " " + std::to_string(job->pages));
    // Null is no failure here: a PostScript page has no surface to draw on, and its content
    // arrives through the oPrintPostScript functions before endPrintPage.
    return nullptr;
  }
  // Cairo applies a new size to the current page only if nothing has been drawn on it, so this
  // precedes the page's drawing context.
  cairo_pdf_surface_set_size(job->document, job->setup.paperWidth, job->setup.paperHeight);
  oBeginJobPage(job, job->document, resolution);
  return &job->page;
}

void oHeadlessBackend::endPrintPage(oPrintJob* job) {
  if (isPostScriptFile(job)) writeJobLine(job, "showpage");
  else oEndJobPage(job);
}

bool oPrintJobTakesPostScript(const oPrintJob* job) { return job && isPostScriptFile(job); }

void oPrintPostScriptBegin(oPrintJob* job) { writeJobLine(job, "%%BeginDocument: page"); }

void oPrintPostScriptData(oPrintJob* job, const char* text, int32_t length) {
  // Works on a copy because the text is the caller's. Each carriage return becomes a newline, so a
  // return and newline pair gives two newlines.
  std::string lines(text, static_cast<size_t>(length));
  for (char& c : lines)
    if (c == '\r') c = '\n';
  writeJobText(job, lines.data(), lines.size());
}

void oPrintPostScriptEnd(oPrintJob* job) { writeJobLine(job, "%%EndDocument"); }

namespace {
// Finishes the job's document; whether all of it was written.
bool finishDocument(oPrintJob* job) {
  if (isPostScriptFile(job)) {
    writeJobLine(job, "%%Trailer");
    writeJobLine(job, "%%Pages: " + std::to_string(job->pages));
    writeJobLine(job, "%%EOF");
    return !job->writeFailed;
  }
  // Finishing writes the rest of the PDF through writeToFile, so the file must still be open, and
  // the status is read after this but before the surface is destroyed.
  cairo_surface_finish(job->document);
  const bool written = cairo_surface_status(job->document) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(job->document);
  return written;
}
}  // namespace

int16_t oHeadlessBackend::endPrintJob(oPrintJob* job, bool send) {
  // Dropped jobs are finished too, since this also releases the cairo surface.
  const bool written = finishDocument(job);
  int code = 0;
  if (send) {
    // The bytes are flushed and synced to disk before the file takes the target's place, so a
    // failure up to here leaves the old target standing.
    if (!written || std::fflush(job->file) != 0 || fsync(fileno(job->file)) != 0) code = kErrPrintFailed;
    else code = placeFileBeside(job->file, job->tempPath, job->choice.file);
  }
  std::fclose(job->file);
  // The temporary file goes when the job was dropped or could not be completed; after success it
  // has become the target.
  if ((!send || code) && !job->tempPath.empty()) std::remove(job->tempPath.c_str());
  delete job;
  return static_cast<int16_t>(code);
}
