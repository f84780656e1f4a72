#include "graph/Pending.h"

