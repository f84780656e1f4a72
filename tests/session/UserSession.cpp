#include "UserSession.h"

namespace sessiontest {

const char* const kProgramPath = JIX_PROGRAM_PATH;

}  // namespace sessiontest
