// The GTK back end's printing: GTK's page set-up and print dialogs, run
// modally in GTK's loop as the choosers are, and the jobs of printers on a
// GtkPrintJob's cairo surface, which GTK's CUPS back end takes. Printing to
// a file and the preview are written as the headless back end writes files.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <string>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/macroman.h"
#include "platform/gtk.h"
#include "platform/gtkchooserrun.h"
#include "platform/printjob.h"
#include "platform/surface_cairo.h"

namespace {
// Full size in percent, the unit in which GTK keeps a print scale; readChoice falls back on it
// when the settings give zero or less.
constexpr double kPercent = 100;

// GTK's settings and printer of the last print dialog, kept for its job.
struct GtkChoice {
  // Borrowed from sessionSettings, which holds the reference; both are replaced together when a
  // print dialog is accepted.
  GtkPrintSettings* settings = nullptr;
  // Holds a reference of its own, or is null when the dialog had no printer selected.
  GtkPrinter* printer = nullptr;
};

// Null until defaultPageSetup or an accepted page set-up dialog fills it. An oPageSetup only
// points at this object and holds no reference to it.
GtkPageSetup* sessionPageSetup = nullptr;
GtkPrintSettings* sessionSettings = nullptr;

// The paper size already follows the orientation, since GTK swaps width and height for landscape,
// so nothing is turned here.
void fillSetup(GtkPageSetup* gtk, oPageSetup* setup) {
  setup->paperWidth = gtk_page_setup_get_paper_width(gtk, GTK_UNIT_POINTS);
  setup->paperHeight = gtk_page_setup_get_paper_height(gtk, GTK_UNIT_POINTS);
  setup->top = gtk_page_setup_get_top_margin(gtk, GTK_UNIT_POINTS);
  setup->left = gtk_page_setup_get_left_margin(gtk, GTK_UNIT_POINTS);
  // GTK gives margins as distances from the paper's edges, while bottom and right are positions
  // from its top left: a paper 600 points wide with a right margin of 20 gives right = 580.
  setup->bottom = setup->paperHeight - gtk_page_setup_get_bottom_margin(gtk, GTK_UNIT_POINTS);
  setup->right = setup->paperWidth - gtk_page_setup_get_right_margin(gtk, GTK_UNIT_POINTS);
  const GtkPageOrientation turn = gtk_page_setup_get_orientation(gtk);
  setup->landscape = turn == GTK_PAGE_ORIENTATION_LANDSCAPE || turn == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
  setup->platform = gtk;
}

// Takes over the caller's reference to the page set-up, so the caller must not release it
// afterwards.
void keepPageSetup(GtkPageSetup* gtk, oPageSetup* setup) {
  // Without the second test, keeping the same object again could free it just before it is used.
  if (sessionPageSetup && sessionPageSetup != gtk) g_object_unref(sessionPageSetup);
  sessionPageSetup = gtk;
  fillSetup(gtk, setup);
}

// The caller's own page set-up goes before the session's. The result is null when neither exists,
// which each caller has to test.
GtkPageSetup* pageSetupOf(const oPageSetup& setup) {
  return setup.platform ? static_cast<GtkPageSetup*>(setup.platform) : sessionPageSetup;
}

// Made at first use. printDialog calls this before it runs, which is why it can release
// sessionSettings there without a test for null.
GtkPrintSettings* settings() {
  if (!sessionSettings) sessionSettings = gtk_print_settings_new();
  return sessionSettings;
}

// The proposal of the file printer: the file and PDF, and the file
// printer itself while no printer was chosen.
void proposeFile(GtkPrintSettings* gtk, const std::string& path) {
  if (path.empty()) return;
  // A printer chosen in an earlier dialog stays selected; only the output file and format below
  // are proposed anew.
  if (!gtk_print_settings_get_printer(gtk)) gtk_print_settings_set_printer(gtk, "Print to File");
  // The conversion gives null for a path that is not absolute, and the settings then keep the
  // output file they had.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri) gtk_print_settings_set(gtk, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  gtk_print_settings_set(gtk, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
}

// The ranges, copies, order, resolution and scale of the dialog's settings.
void readChoice(GtkPrintSettings* gtk, oPrintChoice* choice) {
  // An empty list stands for every choice other than page ranges, so ranges of an earlier dialog
  // must not linger.
  choice->ranges.clear();
  if (gtk_print_settings_get_print_pages(gtk) == GTK_PRINT_PAGES_RANGES) {
    gint count = 0;
    GtkPageRange* ranges = gtk_print_settings_get_page_ranges(gtk, &count);
    // GTK counts pages from 0 and includes both ends, the choice counts from 1: GTK's 0 to 2
    // becomes 1 to 3.
    for (gint i = 0; i < count; ++i) choice->ranges.emplace_back(ranges[i].start + 1, ranges[i].end + 1);
    g_free(ranges);
  }
  choice->copies = gtk_print_settings_get_n_copies(gtk);
  choice->collate = gtk_print_settings_get_collate(gtk);
  choice->reverse = gtk_print_settings_get_reverse(gtk);
  choice->resolution = gtk_print_settings_get_resolution(gtk);
  const double scale = gtk_print_settings_get_scale(gtk);
  choice->scale = scale > 0 ? scale : kPercent;
}

// Where the file printer writes, with its format; false for a printer.
bool readFileTarget(GtkPrinter* printer, GtkPrintSettings* gtk, oPrintChoice* choice) {
  const char* uri = gtk_print_settings_get(gtk, GTK_PRINT_SETTINGS_OUTPUT_URI);
  // The file printer is a virtual one with an output URI; without either, the choice's file and
  // format stay as they were.
  if (!printer || !gtk_printer_is_virtual(printer) || !uri) return false;
  gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
  choice->file = path ? path : "";
  g_free(path);
  const char* format = gtk_print_settings_get(gtk, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
  // Only "ps" selects PostScript; a missing or different format gives PDF.
  choice->format = format && g_strcmp0(format, "ps") == 0 ? oPrintFormat::postscript : oPrintFormat::pdf;
  return true;
}

// A temporary PDF for the preview.
std::string previewFile() {
  gchar* path = g_build_filename(g_get_tmp_dir(), "zelkovar-preview.pdf", nullptr);
  std::string file = path;
  g_free(path);
  return file;
}

// Sizes are in points. Surfaces of other types are left alone, because cairo's calls here accept
// only their own kind.
void setPageSize(cairo_surface_t* surface, double width, double height) {
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF) cairo_pdf_surface_set_size(surface, width, height);
  else if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PS) cairo_ps_surface_set_size(surface, width, height);
}

// The job was sent when GTK calls back; its error kept until then.
struct Sending {
  bool done = false;
  std::string error;
};

// GTK's text of a failure, as far as it has Mac Roman characters.
void setFailureText(const char* utf8) {
  std::string text;
  oUtf8ToMacRoman(utf8, &text);
  oErrorAuxString(text.c_str());
}

// GTK owns the error and frees it after this call, so the text is copied. Setting done lets the
// waiting loop in endPrintJob finish.
void jobSent(GtkPrintJob*, gpointer data, const GError* error) {
  auto* sending = static_cast<Sending*>(data);
  if (error) sending->error = error->message;
  sending->done = true;
}
}  // namespace

bool oGtkBackend::defaultPageSetup(oPageSetup* setup) {
  if (!sessionPageSetup) sessionPageSetup = gtk_page_setup_new();
  fillSetup(sessionPageSetup, setup);
  return true;
}

bool oGtkBackend::pageSetupDialog(oPageSetup* setup) {
  GtkWidget* dialog = gtk_page_setup_unix_dialog_new(nullptr, nullptr);
  auto* unix = GTK_PAGE_SETUP_UNIX_DIALOG(dialog);
  if (GtkPageSetup* current = pageSetupOf(*setup)) gtk_page_setup_unix_dialog_set_page_setup(unix, current);
  gtk_page_setup_unix_dialog_set_print_settings(unix, settings());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  const bool accepted = oGtkRunChooser(dialog) == GTK_RESPONSE_OK;
  // The dialog owns the page set-up it returns, so a copy is made before the dialog is closed, and
  // keepPageSetup takes that copy over.
  if (accepted) keepPageSetup(gtk_page_setup_copy(gtk_page_setup_unix_dialog_get_page_setup(unix)), setup);
  oGtkCloseChooser(dialog);
  return accepted;
}

bool oGtkBackend::printDialog(const oPageSetup& setup, oPrintChoice* choice) {
  GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, nullptr);
  auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
  // The proposal has to be in the settings before the dialog receives them, as it takes its first
  // values from there.
  proposeFile(settings(), choice->proposedFile);
  gtk_print_unix_dialog_set_settings(unix, settings());
  if (GtkPageSetup* current = pageSetupOf(setup)) gtk_print_unix_dialog_set_page_setup(unix, current);
  gtk_print_unix_dialog_set_manual_capabilities(
      unix, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                              GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                                              GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_GENERATE_PDF |
                                              GTK_PRINT_CAPABILITY_GENERATE_PS | GTK_PRINT_CAPABILITY_PREVIEW));
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  const gint response = oGtkRunChooser(dialog);
  // GTK answers with APPLY when the preview button is pressed; both answers count as accepted.
  const bool accepted = response == GTK_RESPONSE_OK || response == GTK_RESPONSE_APPLY;
  if (accepted) {
    GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(unix);
    // The dialog hands over a new reference in chosen, so the previous settings can be released
    // and chosen kept without another reference.
    g_object_unref(sessionSettings);
    sessionSettings = chosen;
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix);
    readChoice(chosen, choice);
    choice->preview = response == GTK_RESPONSE_APPLY;
    choice->file.clear();
    // One static record serves all dialogs: a choice's platform pointer stays valid, but shows
    // what the last accepted dialog selected.
    static GtkChoice kept;
    if (kept.printer) g_object_unref(kept.printer);
    // The dialog owns the selected printer, so a reference is taken to keep it after the dialog
    // closes.
    kept = {chosen, printer ? GTK_PRINTER(g_object_ref(printer)) : nullptr};
    choice->platform = &kept;
    if (choice->preview) choice->file = previewFile();
    else readFileTarget(printer, chosen, choice);
  }
  oGtkCloseChooser(dialog);
  // A choice needs somewhere to go, a file or a printer. After a cancel the first test ends the
  // expression, so platform is not read.
  return accepted && (!choice->file.empty() || static_cast<GtkChoice*>(choice->platform)->printer);
}

oPrintJob* oGtkBackend::beginPrintJob(const oPrintChoice& choice, const oPageSetup& setup, int16_t* error) {
  // A file target, the preview's included, needs no GTK job; the printer path below sets
  // platformJob, by which the later calls tell the two apart.
  if (!choice.file.empty()) return oHeadlessBackend::beginPrintJob(choice, setup, error);
  const auto* kept = static_cast<const GtkChoice*>(choice.platform);
  GtkPageSetup* page = pageSetupOf(setup);
  if (!kept || !kept->printer || !page) {
    *error = kErrPrintFailed;
    return nullptr;
  }
  GtkPrintJob* gtkJob = gtk_print_job_new("Zelkovar", kept->printer, kept->settings, page);
  GError* failure = nullptr;
  // The GtkPrintJob owns this surface, so it is not destroyed separately, either here or in
  // endPrintJob.
  cairo_surface_t* surface = gtk_print_job_get_surface(gtkJob, &failure);
  if (!surface) {
    if (failure) setFailureText(failure->message);
    g_clear_error(&failure);
    g_object_unref(gtkJob);
    *error = kErrPrintFailed;
    return nullptr;
  }
  auto* job = new oPrintJob;
  job->choice = choice;
  job->setup = setup;
  job->document = surface;
  job->platformJob = gtkJob;
  return job;
}

oSurface* oGtkBackend::beginPrintPage(oPrintJob* job, int32_t resolution) {
  if (!job->platformJob) return oHeadlessBackend::beginPrintPage(job, resolution);
  // Cairo wants the page size set before anything is drawn on the page, so this comes ahead of
  // oBeginJobPage.
  setPageSize(job->document, job->setup.paperWidth, job->setup.paperHeight);
  oBeginJobPage(job, job->document, resolution);
  return &job->page;
}

void oGtkBackend::endPrintPage(oPrintJob* job) {
  if (!job->platformJob) oHeadlessBackend::endPrintPage(job);
  else oEndJobPage(job);
}

int16_t oGtkBackend::endPrintJob(oPrintJob* job, bool send) {
  if (!job->platformJob) {
    const bool preview = job->choice.preview;
    // Both values are copied first, so that nothing is read from the job after the call that ends
    // it.
    const std::string file = job->choice.file;
    const int16_t code = oHeadlessBackend::endPrintJob(job, send);
    // The preview opens only once its file was finished without an error and the job was not
    // cancelled.
    if (!code && send && preview) launchUri(fileUri(file));
    return code;
  }
  auto* gtkJob = static_cast<GtkPrintJob*>(job->platformJob);
  // Finishing writes the remaining output to the job's spool file, which must be complete before
  // GTK sends it.
  cairo_surface_finish(job->document);
  int16_t code = 0;
  if (send) {
    Sending sending;
    // Sending returns at once and GTK keeps the address of the local record, so the loop below
    // must not be left before jobSent has run.
    gtk_print_job_send(gtkJob, jobSent, &sending, nullptr);
    while (!sending.done) g_main_context_iteration(nullptr, TRUE);
    if (!sending.error.empty()) {
      setFailureText(sending.error.c_str());
      code = kErrPrintFailed;
    }
  }
  // A cancelled job comes straight here: it is released without having been sent.
  g_object_unref(gtkJob);
  delete job;
  return code;
}
