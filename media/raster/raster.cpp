#include "media/raster/raster.h"
