#include "convert/run_notes.h"
