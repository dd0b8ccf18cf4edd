#include "media/unpack/lzma.h"
