#include "dump/fine.h"
#include "helpformat/help_file_reader.h"
#include "report/messages.h"
#include "viewer/help_document.h"
