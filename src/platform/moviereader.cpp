/*
 * Decodes the video stream of a movie held in memory, one frame at a time, through FFmpeg. Opening
 * sets up a demuxer that reads the caller's bytes through two callbacks, then a decoder for the
 * best video stream. After that, oNextMovieFrame feeds packets to the decoder until a frame comes
 * out, converts its pixels to four-byte 0RGB and works out its time. All state between calls lives
 * in oMovieReading, and failures go to the program's error routine with a text saying why.
 */
#include "platform/moviereader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/errordialog.h"

namespace {
constexpr int kIOBufferBytes = 1 << 15;
// As a time base this makes av_rescale_q give whole nanoseconds.
constexpr AVRational kNanoseconds = {1, 1000000000};

[[noreturn]] void unreadable(const std::string& why) {
  oErrorAuxString(why.c_str());
  oError(kErrMovieUnreadable);
}

[[noreturn]] void failedWith(int status) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(status, text, sizeof text);
  unreadable(text);
}

uint8_t clamped(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
}  // namespace

// The bytes are borrowed, not copied, so the caller's memory must outlive the reading. The FFmpeg
// objects are owned and start as null, which lets a half-opened reading be torn down too.
struct oMovieReading {
  const uint8_t* bytes = nullptr;
  size_t size = 0, at = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  bool drained = false;  // every packet handed to the decoder
  int64_t start = AV_NOPTS_VALUE, last = AV_NOPTS_VALUE;
};

// The demuxer is closed before the I/O context it reads through. The buffer is freed by way of the
// context, because libavformat may have replaced the one first allocated, and avio_context_free
// does not free it.
void oMovieReadingEnd::operator()(oMovieReading* reading) const {
  av_frame_free(&reading->frame);
  av_packet_free(&reading->packet);
  avcodec_free_context(&reading->codec);
  avformat_close_input(&reading->format);
  if (reading->io) av_freep(&reading->io->buffer);
  avio_context_free(&reading->io);
  delete reading;
}

namespace {
int readBytes(void* opaque, uint8_t* buffer, int wanted) {
  auto* r = static_cast<oMovieReading*>(opaque);
  const size_t n = std::min(static_cast<size_t>(wanted), r->size - r->at);
  // End of data must be reported as an error code, since FFmpeg does not take a zero return as the
  // end.
  if (n == 0) return AVERROR_EOF;
  std::memcpy(buffer, r->bytes + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence) {
  auto* r = static_cast<oMovieReading*>(opaque);
  const auto size = static_cast<int64_t>(r->size);
  // With this flag FFmpeg asks for the size and the position must not move.
  if (whence & AVSEEK_SIZE) return size;
  int64_t to = offset;
  // The mask drops FFmpeg's extra flag bits, such as AVSEEK_FORCE, and leaves the standard whence
  // value. A seek to exactly the size is allowed, and the next read then reports the end.
  if ((whence & 3) == SEEK_CUR) to += static_cast<int64_t>(r->at);
  if ((whence & 3) == SEEK_END) to += size;
  if (to < 0 || to > size) return AVERROR(EINVAL);
  r->at = static_cast<size_t>(to);
  return to;
}

void openDemuxer(oMovieReading* r) {
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIOBufferBytes));
  if (!buffer) oError(kErrOutOfMemory);
  r->io = avio_alloc_context(buffer, kIOBufferBytes, 0, r, readBytes, nullptr, seekBytes);
  if (!r->io) {
    // Until the I/O context exists nothing else owns the buffer, so it is freed here by hand.
    av_free(buffer);
    oError(kErrOutOfMemory);
  }
  r->format = avformat_alloc_context();
  if (!r->format) oError(kErrOutOfMemory);
  r->format->pb = r->io;
  // The flag tells libavformat that the I/O context belongs to the caller, so closing the input
  // leaves it for oMovieReadingEnd.
  r->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure the demuxer's context is freed and set to null.
  if (const int status = avformat_open_input(&r->format, nullptr, av_find_input_format("mov"), nullptr); status < 0)
    failedWith(status);
  if (const int status = avformat_find_stream_info(r->format, nullptr); status < 0) failedWith(status);
}

void openDecoder(oMovieReading* r) {
  const AVCodec* decoder = nullptr;
  r->stream = av_find_best_stream(r->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  // A negative stream index is itself the FFmpeg error code.
  if (r->stream < 0) failedWith(r->stream);
  r->codec = avcodec_alloc_context3(decoder);
  r->packet = av_packet_alloc();
  r->frame = av_frame_alloc();
  if (!r->codec || !r->packet || !r->frame) oError(kErrOutOfMemory);
  const AVStream* stream = r->format->streams[r->stream];
  if (const int status = avcodec_parameters_to_context(r->codec, stream->codecpar); status < 0) failedWith(status);
  if (const int status = avcodec_open2(r->codec, decoder, nullptr); status < 0) failedWith(status);
  // This may be AV_NOPTS_VALUE, in which case shownAt takes the first frame's stamp as the start.
  r->start = stream->start_time;
}

// The frame's pixels as 0RGB, from the packed and planar forms decoders
// give; any other form is a movie this program cannot show.
void takePixels(const AVFrame* f, oMovieFrame* out) {
  const int w = f->width, h = f->height;
  out->width = w;
  out->height = h;
  // Output rows are packed with no padding, unlike the source rows, which are stepped by linesize.
  out->xrgb.resize(static_cast<size_t>(w) * h * 4);
  const auto format = static_cast<AVPixelFormat>(f->format);
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
  const auto put = [out, w](int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* p = &out->xrgb[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = 0;
    p[1] = red;
    p[2] = green;
    p[3] = blue;
  };
  // Byte places of red, green and blue in a packed pixel of that many bytes.
  int size = 0, red = 0, green = 0, blue = 0;
  switch (format) {
    case AV_PIX_FMT_RGB24: size = 3, red = 0, green = 1, blue = 2; break;
    case AV_PIX_FMT_BGR24: size = 3, red = 2, green = 1, blue = 0; break;
    case AV_PIX_FMT_ARGB:
    case AV_PIX_FMT_0RGB: size = 4, red = 1, green = 2, blue = 3; break;
    case AV_PIX_FMT_RGBA:
    case AV_PIX_FMT_RGB0: size = 4, red = 0, green = 1, blue = 2; break;
    case AV_PIX_FMT_BGRA:
    case AV_PIX_FMT_BGR0: size = 4, red = 2, green = 1, blue = 0; break;
    case AV_PIX_FMT_ABGR:
    case AV_PIX_FMT_0BGR: size = 4, red = 3, green = 2, blue = 1; break;
    default: break;
  }
  // A size of zero means the form is not a packed 24- or 32-bit one, and the later cases are
  // tried.
  if (size) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
      for (int x = 0; x < w; ++x) put(x, y, row[size * x + red], row[size * x + green], row[size * x + blue]);
    }
    return;
  }
  // Sixteen bits a pixel, 5:5:5 or 5:6:5, either byte order.
  const bool rgb555 = format == AV_PIX_FMT_RGB555LE || format == AV_PIX_FMT_RGB555BE;
  const bool rgb565 = format == AV_PIX_FMT_RGB565LE || format == AV_PIX_FMT_RGB565BE;
  if (rgb555 || rgb565) {
    const bool bigEndian = format == AV_PIX_FMT_RGB555BE || format == AV_PIX_FMT_RGB565BE;
    const int greenBits = rgb565 ? 6 : 5;
    // The top bits are repeated in the low ones so that full intensity reaches 255: five-bit 31
    // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132. Plain shifting would leave white at 248.
    const auto widen = [](unsigned v, int bits) { return static_cast<uint8_t>((v << (8 - bits)) | (v >> (2 * bits - 8))); };
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
      for (int x = 0; x < w; ++x) {
        const unsigned v = bigEndian ? row[2 * x] << 8 | row[2 * x + 1] : row[2 * x + 1] << 8 | row[2 * x];
        // Red lies above green, so its shift depends on green's width: 11 for 5:6:5 and 10 for
        // 5:5:5.
        put(x, y, widen(v >> (5 + greenBits) & 31, 5), widen(v >> 5 & ((1u << greenBits) - 1), greenBits),
            widen(v & 31, 5));
      }
    }
    return;
  }
  if (format == AV_PIX_FMT_PAL8) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
      for (int x = 0; x < w; ++x) {
        uint32_t c;
        // The second plane is the palette, whose entries are 32-bit values in the machine's own
        // byte order with red in bits 16 to 23. Shifting the loaded value therefore works on
        // either byte order.
        std::memcpy(&c, f->data[1] + 4 * row[x], 4);
        put(x, y, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
      }
    }
    return;
  }
  if (format == AV_PIX_FMT_MONOWHITE || format == AV_PIX_FMT_MONOBLACK || format == AV_PIX_FMT_GRAY8) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
      for (int x = 0; x < w; ++x) {
        // Pixels are packed eight to a byte, leftmost in the high bit: x = 10 is bit 5 of byte 1.
        // A set bit is white in MONOBLACK and black in MONOWHITE; GRAY8 ignores this value.
        const bool set = ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
        const uint8_t v = format == AV_PIX_FMT_GRAY8 ? row[x] : set == (format == AV_PIX_FMT_MONOBLACK) ? 255 : 0;
        put(x, y, v, v, v);
      }
    }
    return;
  }
  // Eight-bit planar Y'CbCr, limited range or full (the JPEG forms), BT.601.
  const bool planarYUV = desc && (desc->flags & AV_PIX_FMT_FLAG_PLANAR) && !(desc->flags & AV_PIX_FMT_FLAG_RGB) &&
                         desc->nb_components == 3 && desc->comp[0].depth == 8;
  if (!planarYUV) unreadable(std::string("pixels of the form ") + (desc ? desc->name : "unknown"));
  const bool full = format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
                    format == AV_PIX_FMT_YUVJ444P || f->color_range == AVCOL_RANGE_JPEG;
  for (int y = 0; y < h; ++y) {
    const uint8_t* ys = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
    // The descriptor's shifts map a pixel to its shared chroma sample, so one path serves the
    // different subsamplings. With a shift of 1, columns 4 and 5 both read sample 2.
    const uint8_t* us = f->data[1] + static_cast<ptrdiff_t>(y >> desc->log2_chroma_h) * f->linesize[1];
    const uint8_t* vs = f->data[2] + static_cast<ptrdiff_t>(y >> desc->log2_chroma_h) * f->linesize[2];
    for (int x = 0; x < w; ++x) {
      const int u = us[x >> desc->log2_chroma_w] - 128, v = vs[x >> desc->log2_chroma_w] - 128;
      // The factors are scaled by 1024, and adding 512 before the shift by 10 rounds. In limited
      // range with neutral chroma, luma 16 gives 0 and 235 gives (219 * 1192 + 512) >> 10 = 255.
      // Strong colours can fall outside 0 to 255, hence the clamping.
      const int luma = full ? ys[x] * 1024 : (ys[x] - 16) * 1192;
      const int cr = full ? 1436 : 1634, cbg = full ? 352 : 401, crg = full ? 731 : 833, cb = full ? 1815 : 2066;
      put(x, y, clamped((luma + cr * v + 512) >> 10), clamped((luma - cbg * u - crg * v + 512) >> 10),
          clamped((luma + cb * u + 512) >> 10));
    }
  }
}

// When the decoded frame is shown, from the movie's start: its time
// stamp, else a frame's duration after the one before.
int64_t shownAt(oMovieReading* r) {
  // Call this once per decoded frame, in order, because it advances the last stamp that a frame
  // without its own builds on. With a time base of 1/600, a stamp 300 units after the start gives
  // 500000000.
  const AVStream* stream = r->format->streams[r->stream];
  int64_t stamp = r->frame->best_effort_timestamp;
  if (stamp == AV_NOPTS_VALUE) {
    const int64_t step = r->frame->pkt_duration > 0 ? r->frame->pkt_duration : 1;
    stamp = r->last == AV_NOPTS_VALUE ? 0 : r->last + step;
  }
  if (r->start == AV_NOPTS_VALUE) r->start = stamp;
  r->last = stamp;
  // A stamp earlier than the start counts as time zero.
  return std::max<int64_t>(0, av_rescale_q(stamp - r->start, stream->time_base, kNanoseconds));
}
}  // namespace

bool oMovieDecodersPresent() {
  // Checks the demuxer and two decoders, since an FFmpeg build may leave any of them out.
  return av_find_input_format("mov") && avcodec_find_decoder(AV_CODEC_ID_QTRLE) && avcodec_find_decoder(AV_CODEC_ID_SMC);
}

oMovieReader oOpenMovie(const uint8_t* bytes, size_t size) {
  // The log level is set for the whole process, not just this reading.
  av_log_set_level(AV_LOG_QUIET);
  oMovieReader reader(new oMovieReading);
  reader->bytes = bytes;
  reader->size = size;
  openDemuxer(reader.get());
  openDecoder(reader.get());
  return reader;
}

bool oNextMovieFrame(oMovieReading* r, oMovieFrame* frame) {
  // The decoder is asked for a frame before it is given more input, as one packet may yield
  // several frames and some packets yield none. EAGAIN means that it needs another packet.
  for (;;) {
    const int received = avcodec_receive_frame(r->codec, r->frame);
    if (received == 0) {
      takePixels(r->frame, frame);
      frame->atNanoseconds = shownAt(r);
      // Pixels and time have been copied out by now, so the decoder's buffers can be let go.
      av_frame_unref(r->frame);
      return true;
    }
    if (received == AVERROR_EOF) return false;
    if (received != AVERROR(EAGAIN)) failedWith(received);
    if (r->drained) return false;
    const int read = av_read_frame(r->format, r->packet);
    if (read == AVERROR_EOF) {
      r->drained = true;
      // A null packet starts draining: frames the decoder still holds come out on later passes,
      // until it reports the end.
      avcodec_send_packet(r->codec, nullptr);
      continue;
    }
    if (read < 0) failedWith(read);
    // Packets of other streams, such as sound, are passed over and count as sent.
    const int sent = r->packet->stream_index == r->stream ? avcodec_send_packet(r->codec, r->packet) : 0;
    av_packet_unref(r->packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) failedWith(sent);
  }
}
