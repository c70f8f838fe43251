#include "common/short_string.h"
#include "stream/object_stream.h"
