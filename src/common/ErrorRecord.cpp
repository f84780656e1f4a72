/*
 * Composes the detail text of a program error and throws the exception that ends the work in
 * progress. checkSubscriptAt shows the order needed: setGlobalError stores the detail first, then
 * raiseProgramErrorAt throws, since nothing after the throw would run. The exception carries only
 * the code and the position, while the detail stays in gsGlobalError, where the next recorded
 * error replaces it.
 */
#include "common/ErrorRecord.h"

std::string gsGlobalError;

namespace {
// Shared wording for subscript and pointer errors, for example "Subscript out of range (value=5,
// max=4), aCue()".
std::string boundsText(const char* what, int64_t value, const char* limitName, int64_t limit,
                       const std::string& info) {
  return std::string(what) + " (value=" + std::to_string(value) + ", " + limitName + "=" +
         std::to_string(limit) + "), " + info;
}
}  // namespace

// The error code decides which arguments appear in the text; the font and gadget texts, for
// instance, ignore nLimit and sInfo. The result is always 0.
int setGlobalError(int nErrorCode, int64_t nValue, int64_t nLimit, const std::string& sInfo,
                   const std::string& sProcName) {
  std::string text;
  switch (nErrorCode) {
    case JIX_ERROR_GADGET_NO_NOT_SET: text = "Gadget No. not set"; break;
    case JIX_ERROR_GADGET_NO_OUT_OF_RANGE: text = "Gadget No. out of range (" + std::to_string(nValue) + ")"; break;
    case JIX_ERROR_GADGET_NO_INVALID: text = "Gadget No. invalid (" + std::to_string(nValue) + ")"; break;
    case JIX_ERROR_FONT_NO_NOT_SET: text = "Font No. not set"; break;
    case JIX_ERROR_FONT_NO_INVALID: text = "Font No. invalid (" + std::to_string(nValue) + ")"; break;
    case JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE: text = boundsText("Subscript out of range", nValue, "max", nLimit, sInfo); break;
    // Here nValue is the required size and nLimit the actual one, not an upper bound.
    case JIX_ERROR_ARRAY_SIZE_INVALID:
      text = "Array size invalid (required=" + std::to_string(nValue) + ", actual=" + std::to_string(nLimit) + "), " + sInfo;
      break;
    case JIX_ERROR_POINTER_OUT_OF_RANGE: text = boundsText("Pointer out of range", nValue, "max", nLimit, sInfo); break;
    case JIX_ERROR_MISC: text = sInfo; break;
    default: text = "<unhandled error code>"; break;
  }
  if (!sProcName.empty()) text += "\nProcedure " + sProcName;
  gsGlobalError = text;
  return 0;
}

// Only the pointer to the file name is kept, so the name must outlive the exception, as a __FILE__
// literal does.
JixProgramError::JixProgramError(int code, const char* file, int line, uintptr_t address,
                                 uintptr_t targetAddress, const std::string& platformMessage)
    : std::runtime_error("program error " + std::to_string(code)),
      code_(code), file_(file), line_(line), address_(address), target_(targetAddress),
      platformMessage_(platformMessage) {}

void raiseProgramErrorAt(int code, const char* file, int line) {
  throw JixProgramError(code, file, line, reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
}

void checkSubscriptAt(int64_t index, int64_t upperBound, const char* arrayName,
                      const std::string& procName, const char* file, int line) {
  // upperBound is the last valid index, not the element count. With 4, index 4 passes while 5 and
  // -1 raise; an empty array is expressed as -1, which rejects every index.
  if (index >= 0 && index <= upperBound) return;
  // A bare name gets its brackets; one that already has them ("aAud()",
  // "aAud()\\nChannel[]") is reported as written, not as "aAud()()".
  std::string info = arrayName;
  if (info.find_first_of("([") == std::string::npos) info += "()";
  setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, index, upperBound, info, procName);
  raiseProgramErrorAt(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, file, line);
}
