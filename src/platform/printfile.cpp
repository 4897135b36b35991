// Print jobs written to files: cairo's PDF or PostScript surface on a file
// made beside the target, which replaces the target only when the job is
// sent; a job dropped leaves no file and the target as it was.
#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <unistd.h>

#include <cstdio>

#include "base/error.h"
#include "platform/headless.h"
#include "platform/printjob.h"
#include "platform/surface_cairo.h"

namespace {
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                              : CAIRO_STATUS_WRITE_ERROR;
}

cairo_surface_t* newDocumentSurface(const oPrintChoice& choice, const oPageSetup& setup, FILE* file) {
  if (choice.format == oPrintFormat::postscript)
    return cairo_ps_surface_create_for_stream(writeToFile, file, setup.paperWidth, setup.paperHeight);
  return cairo_pdf_surface_create_for_stream(writeToFile, file, setup.paperWidth, setup.paperHeight);
}

}  // namespace

void oBeginJobPage(oPrintJob* job, cairo_surface_t* surface, int32_t resolution) {
  const oPageSetup& setup = job->setup;
  job->page.image = surface;
  job->page.cr = cairo_create(surface);
  cairo_translate(job->page.cr, setup.left, setup.top);
  const double scale = 72.0 / (resolution > 0 ? resolution : 72) * job->choice.scale / 100.0;
  cairo_scale(job->page.cr, scale, scale);
}

void oEndJobPage(oPrintJob* job) {
  cairo_show_page(job->page.cr);
  cairo_destroy(job->page.cr);
  job->page.cr = nullptr;
}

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
  job->document = newDocumentSurface(choice, setup, job->file);
  return job;
}

oSurface* oHeadlessBackend::beginPrintPage(oPrintJob* job, int32_t resolution) {
  const oPageSetup& setup = job->setup;
  if (job->choice.format == oPrintFormat::postscript)
    cairo_ps_surface_set_size(job->document, setup.paperWidth, setup.paperHeight);
  else
    cairo_pdf_surface_set_size(job->document, setup.paperWidth, setup.paperHeight);
  oBeginJobPage(job, job->document, resolution);
  return &job->page;
}

void oHeadlessBackend::endPrintPage(oPrintJob* job) { oEndJobPage(job); }

int16_t oHeadlessBackend::endPrintJob(oPrintJob* job, bool send) {
  cairo_surface_finish(job->document);
  const bool written = cairo_surface_status(job->document) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(job->document);
  int code = 0;
  if (send) {
    if (!written || std::fflush(job->file) != 0 || fsync(fileno(job->file)) != 0) code = kErrPrintFailed;
    else code = placeFileBeside(job->file, job->tempPath, job->choice.file);
  }
  std::fclose(job->file);
  if ((!send || code) && !job->tempPath.empty()) std::remove(job->tempPath.c_str());
  delete job;
  return static_cast<int16_t>(code);
}
