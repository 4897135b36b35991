// Sizing and drawing of box trees: the program-wide layout state (ports,
// the running absolute zone, the type style in force, the view modes, the
// colour in force), the entry points SizeExpr and DrawExpr, the recursion
// every box's own size and draw use for its children, and the absolute
// zone of any box (eSetWhere).
#pragma once

#include <cstdint>

#include "base/port.h"
#include "eqedit/typestyle.h"
#include "layout/engine.h"
#include "layout/ports.h"

class eExpr;
struct ExprContext;

// The measuring and drawing ports are notebook layout's SizePort and
// DrawPort.
extern oZone eWhere;   // the absolute zone of the box drawn, located or clicked
extern oPoint eOrigin;  // the root's top left corner in the pane
extern int32_t eWidth;
extern int32_t eHeight;
extern tsts LocalTypeStyle;  // the style in force for the box being sized
extern uint8_t GuideMode, MagnifyMode, RulerMode, PDFPreviewMode;
extern int32_t Guide1, Guide2, Guide3;  // 2, 4, 6 in guide mode, else 0
extern int32_t Magnify2;                // 2 in magnify mode, else 1
extern uint8_t LastColorByte;
extern oColor* GuideBackColor;  // null: white

void SizeExpr(eExpr* expr, oMeasurePort* port, uint8_t gm, uint8_t mm, uint8_t rm, uint8_t pm);
// Unsizes the whole tree, then sizes it without view modes.
void RetroSizeExpr(eExpr* expr, oMeasurePort* port);
void DrawExpr(eExpr* expr, oGraphPort* port, uint8_t gm, uint8_t mm, uint8_t rm, uint8_t pm, int32_t x, int32_t y);
void SizeSubExpr(eExpr* sub);
void DrawSubExpr(eExpr* expr);
void eSetWhere(eExpr* expr);
// Moves a child by the offset plus its nudge.
void eOffsetSub(eExpr* expr, int32_t dx, int32_t dy);
void SetLocalTypeStyle(eExpr* expr);
void AdjustLocalTypeStyle(eExpr* sub);
void SetGuideVars(uint8_t gm, uint8_t mm, uint8_t rm, uint8_t pm);
void SetProperColors(oGraphPort* port, ExprContext* context);
