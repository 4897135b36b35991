/*
 * Turns a run of pixmaps into one encoded movie on disk. Size, rate and name are set first, and
 * the size must not change after Begin, since AddFrame fills by it a picture allocated there.
 * Begin builds the chain from its far end: file, muxer, coder, header. AddFrame paints the one
 * reused picture, sends it to the coder and passes ready packets to the muxer, whose bytes reach
 * the file through writeToFile and seekInFile. Finish drains that chain before it places the file.
 * Failures are raised, and the destructor clears what was built.
 */
#include "output/moviewriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include "base/assert.h"
#include "base/color.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/fileops.h"
#include "base/pixmap.h"
#include "base/port.h"

// FFmpeg's state for one movie; every part is freed with it.
struct MovieEncoder {
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int64_t pts = 0;
  int32_t duration = 1;  // a frame's units of the track

  ~MovieEncoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // avio_context_free leaves the buffer alone, and FFmpeg may have replaced the one openMuxer
    // passed in, so the context's current pointer is freed.
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    avformat_free_context(format);
  }
};

namespace {
constexpr int kIOBufferSize = 65536;
// FFmpeg's codes for the C library's error numbers are those numbers
// negated; its own codes are far below.
constexpr int kMostSystemError = 4095;

// The muxer's output into the temporary file. These run inside FFmpeg:
// they answer its error codes and never raise.
int writeToFile(void* opaque, uint8_t* bytes, int count) {
  auto* file = static_cast<FILE*>(opaque);
  // errno may still be 0 after a short write; AVERROR(0) would be 0 and hide the failure, so EIO
  // is answered then.
  if (std::fwrite(bytes, 1, static_cast<size_t>(count), file) != static_cast<size_t>(count))
    return AVERROR(errno ? errno : EIO);
  return count;
}

int64_t seekInFile(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<FILE*>(opaque);
  if (whence & AVSEEK_SIZE) {
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return AVERROR(errno);
    const off_t size = ftello(file);
    if (fseeko(file, here, SEEK_SET) != 0) return AVERROR(errno);
    return size;
  }
  if (fseeko(file, offset, whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
  return ftello(file);
}

// Raises an FFmpeg failure: a system error as itself, another as 13155
// with FFmpeg's text.
void check(int result) {
  if (result >= 0) return;
  // Where ENOSPC is 28, a result of -28 raises system error 28; FFmpeg's tagged codes lie far
  // below -4095 and go on to the text.
  if (-result <= kMostSystemError) oError(oSystemError(-result));
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(result, text, sizeof text);
  oErrorAuxString(text);
  oError(kErrAnimationFrame);
}

void checkMade(const void* made) {
  if (!made) oError(kErrOutOfMemory);
}

// The 3:3:2 palette of 8-bit colours, as the smc coder reads it.
void fillPalette(uint32_t* palette) {
  for (int k = 0; k < 256; ++k) {
    oColor color;
    ByteToColor(static_cast<uint8_t>(k), &color);
    // PAL8 entries are native 32-bit words with alpha on top: red 255, green 0, blue 0 becomes
    // 0xFFFF0000.
    palette[k] = 0xFF000000u | static_cast<uint32_t>(color.red) << 16 | static_cast<uint32_t>(color.green) << 8 |
                 color.blue;
  }
}

// Copies the pixels (pad, red, green, blue) of the rectangle both share
// into the frame, as RGB triples or as 3:3:2 palette indexes.
void copyPixels(const uint8_t* pixels, int32_t rowBytes, int32_t columns, int32_t rows, AVFrame* frame) {
  const bool indexed = frame->format == AV_PIX_FMT_PAL8;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* from = pixels + static_cast<ptrdiff_t>(y) * rowBytes;
    uint8_t* to = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
    for (int32_t x = 0; x < columns; ++x, from += 4) {
      if (indexed) {
        const oColor color = {from[1], from[2], from[3], 255};
        ColorToByte(to++, &color);
      } else {
        *to++ = from[1];
        *to++ = from[2];
        *to++ = from[3];
      }
    }
  }
}

// Writes every packet the coder has ready, each one unit of the track.
void writePackets(MovieEncoder* movie) {
  for (;;) {
    const int got = avcodec_receive_packet(movie->codec, movie->packet);
    // EAGAIN means the coder wants another frame, EOF that a drained coder is empty; both end the
    // loop normally.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
    check(got);
    movie->packet->stream_index = movie->stream->index;
    movie->packet->duration = movie->duration;
    // The muxer may settle on another time base than the coder's, so times and duration are
    // converted; duration must be set before this.
    av_packet_rescale_ts(movie->packet, movie->codec->time_base, movie->stream->time_base);
    check(av_interleaved_write_frame(movie->format, movie->packet));
  }
}

void openCoder(MovieEncoder* movie, int32_t width, int32_t height, int32_t timescale) {
  const bool indexed = oScreenDepth <= 8;
  const AVCodec* coder = avcodec_find_encoder(indexed ? AV_CODEC_ID_SMC : AV_CODEC_ID_QTRLE);
  if (!coder) check(AVERROR_ENCODER_NOT_FOUND);
  checkMade(movie->codec = avcodec_alloc_context3(coder));
  movie->codec->width = width;
  movie->codec->height = height;
  movie->codec->pix_fmt = indexed ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_RGB24;
  movie->codec->time_base = {1, timescale};
  movie->codec->framerate = {timescale, 1};
  // Has to be set before avcodec_open2, which then puts the coder's header data in extradata for
  // the container.
  if (movie->format->oformat->flags & AVFMT_GLOBALHEADER) movie->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(movie->codec, coder, nullptr));
  checkMade(movie->stream = avformat_new_stream(movie->format, nullptr));
  movie->stream->time_base = movie->codec->time_base;
  check(avcodec_parameters_from_context(movie->stream->codecpar, movie->codec));

  checkMade(movie->frame = av_frame_alloc());
  movie->frame->format = movie->codec->pix_fmt;
  movie->frame->width = width;
  movie->frame->height = height;
  check(av_frame_get_buffer(movie->frame, 0));
  checkMade(movie->packet = av_packet_alloc());
}

void openMuxer(MovieEncoder* movie, FILE* file) {
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIOBufferSize));
  checkMade(buffer);
  movie->io = avio_alloc_context(buffer, kIOBufferSize, 1, file, nullptr, writeToFile, seekInFile);
  // Until a context holds the buffer nothing else frees it, so it goes before checkMade raises.
  if (!movie->io) av_free(buffer);
  checkMade(movie->io);
  check(avformat_alloc_output_context2(&movie->format, nullptr, "mov", nullptr));
  movie->format->pb = movie->io;
  movie->format->flags |= AVFMT_FLAG_CUSTOM_IO;
}

void writeHeader(MovieEncoder* movie, int32_t timescale) {
  AVDictionary* options = nullptr;
  // Without this option the mov muxer multiplies a small time scale, and a frame would no longer
  // last one unit.
  av_dict_set_int(&options, "video_track_timescale", timescale, 0);
  const int written = avformat_write_header(movie->format, &options);
  // Freed before check, which may raise and skip what follows.
  av_dict_free(&options);
  check(written);
}
}  // namespace

oMovieWriter::oMovieWriter() { av_log_set_level(AV_LOG_ERROR); }

oMovieWriter::~oMovieWriter() {
  delete encoder;
  dropFile();
}

void oMovieWriter::dropFile() {
  // Null before Begin and after a complete Finish, so a placed movie is not deleted.
  if (!file) return;
  std::fclose(file);
  file = nullptr;
  if (!safeName.get_name().empty() && oPROTECT(oDeleteFile(safeName))) oDropError();
}

int32_t oMovieWriter::SetSize(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return 0;
  width = w;
  height = h;
  return 1;
}

int32_t oMovieWriter::SetFramerate(float framesPerSecond) {
  // Written as a negation so that NaN is refused too.
  if (!(framesPerSecond > 0)) return 0;
  rate = framesPerSecond;
  return 1;
}

int32_t oMovieWriter::SetFilename(const oFilename* name) {
  target = *name;
  return 1;
}

int32_t oMovieWriter::Begin() {
  oASSERT(!encoder && width > 0 && rate > 0);
  const int32_t timescale = rate >= 1 ? static_cast<int32_t>(rate) : 60;
  file = oCreateSafeSaveFile(target, &safeName);
  encoder = new MovieEncoder;
  // At 0.5 frames a second the scale is 60 and a frame lasts 120 units; at 29.97 the scale is 29
  // and a frame lasts 1.
  encoder->duration = rate >= 1 ? 1 : static_cast<int32_t>(60 / rate + 0.5f);
  openMuxer(encoder, file);
  openCoder(encoder, width, height, timescale);
  writeHeader(encoder, timescale);
  return 1;
}

int32_t oMovieWriter::AddFrame(oPixMap* frame) {
  oASSERT(encoder);
  // The coder may still hold the last picture's buffer; this gives a private one, so data and
  // linesize are read only afterwards.
  check(av_frame_make_writable(encoder->frame));
  AVFrame* picture = encoder->frame;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = picture->data[0] + static_cast<ptrdiff_t>(y) * picture->linesize[0];
    std::fill(row, row + (picture->format == AV_PIX_FMT_PAL8 ? width : 3 * width), 0xFF);
  }
  if (picture->format == AV_PIX_FMT_PAL8) fillPalette(reinterpret_cast<uint32_t*>(picture->data[1]));
  uint8_t* pixels = nullptr;
  int32_t rowBytes = 0;
  frame->get24Data(&pixels, &rowBytes);
  // An 800 by 300 pixmap in a 640 by 480 movie gives 640 columns and 300 rows; the lower 180 rows
  // keep the fill.
  copyPixels(pixels, rowBytes, std::min(width, frame->size.x), std::min(height, frame->size.y), picture);
  frame->set24Data(pixels, false);
  picture->pts = encoder->pts;
  encoder->pts += encoder->duration;
  check(avcodec_send_frame(encoder->codec, picture));
  writePackets(encoder);
  return 1;
}

int32_t oMovieWriter::Finish() {
  oASSERT(encoder);
  // A null frame tells the coder that no more will come, so writePackets runs on until EOF.
  check(avcodec_send_frame(encoder->codec, nullptr));
  writePackets(encoder);
  check(av_write_trailer(encoder->format));
  avio_flush(encoder->io);
  // avio_flush returns nothing, so a failed write shows only in the context's error field.
  check(encoder->io->error);
  oErrorAuxString(target.get_Cname());
  // The bytes must be on disk before the target is replaced; the extra text names the target for
  // errors raised meanwhile.
  if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) oError(oSystemError(errno));
  oPlaceSafeSaveFile(file, target, safeName);
  oErrorAuxString(nullptr);
  const int closed = std::fclose(file);
  // fclose ends the stream even when it fails, so the pointer must not reach dropFile.
  file = nullptr;
  if (closed != 0) oError(oSystemError(errno));
  return 1;
}
