#include "strem/object_stream.h"
