#pragma once
// The side database: the temporary database of one program run and the
// production's own database beside its file.
#include <string>
