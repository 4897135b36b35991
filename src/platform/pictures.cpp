/*
 * Defines the two resolution settings as globals, with their starting values.
 */
#include "platform/pictures.h"

int32_t PictureResolution = 72;
int32_t PostScriptResolution = 300;
