#include "model/ChunkedArray.h"

#include <stdexcept>

// Seam: once the error record is in place this records error 6 (subscript
// out of range) with the index, the bound and the array's name, and raises
// the program's fatal error. Until then it raises a standard exception.
void jixArrayIndexError(const char* arrayName, int index, int bound)
{
    throw std::out_of_range(std::string(arrayName) + ": index " + std::to_string(index) +
                            " outside 0.." + std::to_string(bound));
}
