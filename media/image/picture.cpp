#include "media/image/picture.h"
