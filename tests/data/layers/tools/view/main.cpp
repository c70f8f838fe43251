#include "driver/run.h"
#include "screen.h"
#include "viewer/help_session.h"
