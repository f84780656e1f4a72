#include "model/ChunkedArray.h"

#include "common/ErrorRecord.h"

// The array's name with "()", as every subscript report names an array.
void jixArrayIndexError(const char* arrayName, int index, int bound)
{
    setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, index, bound, std::string(arrayName) + "()", "");
    raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
}

// A growth that cannot be made leaves no usable upper bound: -1, as the
// report of a failed resize shows it.
void jixArrayGrowthError(const char* arrayName, int requiredUpper)
{
    setGlobalError(JIX_ERROR_ARRAY_SIZE_INVALID, requiredUpper, -1, std::string(arrayName) + "()", "");
    raiseProgramError(JIX_ERROR_ARRAY_SIZE_INVALID);
}
