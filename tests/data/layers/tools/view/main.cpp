#include "compiler/topic_compiler.h"
#include "screen.h"
#include "viewer/help_session.h"
