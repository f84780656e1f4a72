/*
 * Gives the header's two extern paths their single definition, from compile-time macros.
 */
#include "UserSession.h"

namespace sessiontest {

const char* const kProgramPath = JIX_PROGRAM_PATH;
const char* const kDemoDir = JIX_DEMO_DIR;

}  // namespace sessiontest
