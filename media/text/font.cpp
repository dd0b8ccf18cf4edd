#include "media/text/font.h"
