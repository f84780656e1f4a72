#include "dialogs/Pending.h"


#include "mainwin/WindowEventHandler.h"

