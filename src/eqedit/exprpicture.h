// Equations as pictures: a box tree measured at the picture resolution,
// given a border and recorded through a picture port, with the rectangle
// it covers and its descent; and back, the equation a picture carries in
// its comments (the equation encoding, PostScript text holding a block),
// or an empty row.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/memory.h"
#include "base/zone.h"
#include "platform/mufo.h"

class eExpr;

// The margins of an equation's picture in points: left, top, right and
// bottom {2, 2, 2, 2}.
extern oZone PictBorder;
// Pictures also carry the equation drawn in PostScript (a notebook
// setting); measured then at PostScriptResolution as well.
extern uint8_t PostScriptInPict;
// The descent in points of the last equation picture.
extern int32_t InfoWindowDescent;

// PictureResolution outside 36..1200 becomes 72, PostScriptResolution
// outside 300..2400 becomes 300.
void BringPictureResolutionsIntoRange();
// From the upright zone in device units at PictureResolution: the tactile
// zone (in points, rounded outward), the destination zone (that plus the
// border) and the padded zone (the upright zone plus the border in device
// units); the font size goes to points in place.
void SetupZones(const oZone* uprightzone, oZone* tactilezone, oZone* paddedzone, oZone* destzone,
                int32_t* fontsize);
// Device units in 16 points at a resolution in dots per inch.
int32_t UnitsAtResolution(int32_t dotsPerInch);
// How far a picture of the padded zone reaches below its baseline.
int16_t PictureDescent(const oZone& padded, int32_t fontPoints);

// The picture of graexpr on the background (not painted when txparent);
// descent and tactile may be null. enexpr is not used.
mHandle mTreeToPict(eExpr* graexpr, eExpr* enexpr, const oColor* back, uint8_t txparent, int16_t* descent,
                    mRect* tactile);
// The same wrapped in a picture object without a movie; gratree is not used.
mUFO* ExprToUFO(eExpr* entree, eExpr* gratree, const oColor* backgnd, uint8_t txp);
// The equation the picture carries (the first one met), or an empty row;
// 13136 for a picture outside 30..2,000,000 bytes.
eExpr* mPictToTree(mHandle pict);
eExpr* UFOToExpr(const mUFO* ufo);
