/*
 * Sizes and paints a mark, such as dots, a bar or an arrow, over or under one child. The low four
 * bits of info pick the kind; bit 16 keeps the mark clear of the child, bit 32 puts it below and
 * bit 64 gives it a fixed width. size() reserves height from measuresOf() and extraOf(), and
 * draw() derives the same measures again to find the mark's bottom edge and span, so the two must
 * stay in step.
 */
#include <algorithm>

#include "boxes/driver.h"
#include "boxes/templates.h"

namespace {
// Each kind's fixed width in eighths of the font size; 'x' is wider than
// any span.
constexpr char kFixedWidths[] = "x12446236742xxxx";
// Each kind's least width in eighths of the font size.
constexpr int32_t kMinWidths[16] = {6, 1, 2, 4, 4, 6, 2, 3, 6, 3, 4, 2, 6, 6, 6, 6};

struct MarkMeasures {
  int32_t pen, atom, dot, separation;
};

MarkMeasures measuresOf(int32_t fs) {
  // Adding half of each divisor rounds to nearest, with 1 as the least value. Font size 64 gives
  // pen 3, atom 2, dot 6 and separation 4.
  return {std::max(1, (12 * fs + 128) / 256), std::max(1, (4 * fs + 64) / 128), std::max(1, (12 * fs + 64) / 128),
          std::max(1, (4 * fs + 32) / 64)};
}

// The height a kind adds for its mark before the separation.
int32_t extraOf(int kind, const MarkMeasures& m) {
  switch (kind) {
    case 1: case 2: case 9: return 2 * m.atom;
    case 3: case 8: return 2 * m.atom + m.pen;
    case 4: case 5: case 10: return 4 * m.atom + m.pen;
    case 6: return m.pen;
    case 7: return 3 * m.atom + m.pen;
    case 11: return 4 * m.pen;
    default: return m.pen + m.atom;
  }
}

// An 'x' counts as 72 eighths, or nine font sizes, so draw() leaves such a mark at its full span
// unless the span is wider still.
int32_t fixedWidth(int kind) { return kFixedWidths[kind] == 'x' ? 72 : kFixedWidths[kind] - '0'; }

void dot(int32_t left, int32_t bottom, int32_t ds) {
  const oZone z = {left, bottom - ds, left + ds, bottom, 0, 0};
  DrawPort->paintCircle(&z);
}
}  // namespace

eMark* eNewMark(eExpr* child, int type) {
  auto* m = eAllocTemplate<eMark>(1, '~', type);
  m->set(0, child);
  return m;
}

void eMark::size() {
  eTemplate::size();
  const eKid C = eMeasure(subs[0]);
  const int32_t fs = fontsize;
  const MarkMeasures mm = measuresOf(fs);
  int32_t extra = extraOf(info & 15, mm) + mm.separation;
  // Without bit 16 the mark may sink into the child's zone by a fifth of the font size. At font
  // size 64 kind 6 needs 3 + 4 = 7, less than 12, so no height is added.
  if (!(info & 16)) extra = std::max(0, extra - fs / 5);
  const bool over = !(info & 32);
  const int32_t width = std::max(fs * kMinWidths[info & 15] / 8, C.w);
  setZone(width, C.h + extra, C.m + (over ? extra : 0), C.b + (over ? extra : 0));
  eOffsetSub(subs[0], (width - C.w + 1) / 2, over ? extra : 0);
}

void eMark::getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) {
  subs[0]->getAccentLoc(left, right, subincurs);
  *left += subs[0]->where.left;
  *right += subs[0]->where.left;
}

void eMark::draw() {
  eTemplate::draw();
  const eKid C = eMeasure(subs[0]);
  const int32_t fs = fontsize;
  const MarkMeasures mm = measuresOf(fs);
  const int kind = info & 15;
  const bool under = info & 32;
  const int32_t B = eWhere.bottom, L = eWhere.left;
  int32_t mb = B;
  // mb is the mark's bottom edge; the fs / 5 mirrors the overlap taken off in size().
  if (!under) mb = (info & 16) ? B - C.h - mm.separation : B - C.h + fs / 5 - mm.separation;
  int32_t left = 0, right = 0, subincurs = 0;
  subs[0]->getAccentLoc(&left, &right, &subincurs);
  int32_t ps = (right - left) + (eWidth - C.w);
  int32_t ml = under ? L : L + left;
  if (info & 64) {
    const int32_t d = fs * fixedWidth(kind) / 8;
    // A span of 40 and a fixed width of 16 give n = 12, so the mark shrinks to 16 and stays
    // centred. A span that is already narrower is kept.
    const int32_t n = (ps - d) / 2;
    if (n > 0) {
      ps -= 2 * n;
      ml += n;
    }
  }
  const int32_t hs = ps / 2, qs = hs / 2, es = qs / 2;
  const int32_t p = mm.pen, a2 = 2 * mm.atom, a3 = 3 * mm.atom, ds = mm.dot;
  oGraphPort* port = DrawPort;
  auto lines = [port, p](auto body) {
    port->startLine(p);
    body();
    port->endLine();
  };
  switch (kind) {
    case 1: dot(ml + (ps - ds) / 2, mb, ds); break;
    case 2:
      dot(ml + es - ds / 2, mb, ds);
      dot(ml + ps - es - ds / 2, mb, ds);
      break;
    case 9:
      // The outer dots keep an eighth of the span free at each end: a span of 32 with dots of 4
      // puts them at 4, 14 and 24.
      for (int i = 0; i < 3; ++i) dot(ml + es + i * ((ps - qs - ds) / 2), mb, ds);
      break;
    case 6:
      lines([&] {
        const int32_t k = (fs + 8) / 16;
        port->moveTo(ml + k, mb - p);
        port->line(ps - 2 * k - p, 0);
      });
      break;
    case 11:
      lines([&] {
        port->moveTo(ml, mb - p);
        port->line(ps - p, 0);
        port->moveTo(ml, mb - 3 * p);
        port->line(ps - p, 0);
      });
      break;
    case 7:
      lines([&] {
        const int32_t up = under ? a3 : -a3;
        port->moveTo(ml + es, under ? mb - a3 - p : mb - p);
        port->line(hs - es, up);
        port->line(ps - hs - es, -up);
      });
      break;
    case 3:
      lines([&] {
        const int32_t m = mb - p;
        port->moveTo(ml + es, m);
        port->line(qs - es, -a2);
        port->line(es, 0);
        port->lineTo(ml + ps - es - qs - p, m);
        port->line(es, 0);
        port->line(qs - es, -a2);
      });
      break;
    case 8:
      lines([&] {
        const int32_t m = mb - p, h = (mm.atom + a2) / 2;
        const int32_t xs[6] = {ml + es, ml + 2 * es, ml + qs + es, ml + ps - qs - es - p, ml + ps - 2 * es - p,
                               ml + ps - es - p};
        const int32_t overY[6] = {m, m - h, m - a2, m - a2, m - h, m};
        // The same curve turned upside down within the height a2, so that it opens towards the
        // child from below.
        const int32_t underY[6] = {m - a2, m - a2 + h, m, m, m - a2 + h, m - a2};
        const int32_t* ys = under ? underY : overY;
        port->moveTo(xs[0], ys[0]);
        for (int i = 1; i < 6; ++i) port->lineTo(xs[i], ys[i]);
      });
      break;
    case 4: case 5: case 10:
      lines([&] {
        port->moveTo(ml + es, mb - a2 - p);
        port->line(ps - 2 * es - p, 0);
        // Kind 4 has only the right head, kind 10 only the left, and kind 5 both. The right head
        // is drawn relative to the line's end, so it has to follow the line directly.
        if (kind != 10) {
          port->move(-a2, -a2);
          port->line(a2, a2);
          port->line(-a2, a2);
        }
        if (kind != 4) {
          port->moveTo(ml + es + a2, mb - 2 * a2 - p);
          port->line(-a2, a2);
          port->line(a2, a2);
        }
      });
      break;
    default: break;
  }
  finishdraw();
}
