#include "notebook/manipulate.h"

uint8_t AutoSimplifyMode = 0;
