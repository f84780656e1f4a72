#pragma once
// The program error record: a check that finds an impossible state records a
// one-line detail with setGlobalError and raises; the top of the thread turns
// the raise into the fatal error report.
#include <cstdint>
#include <stdexcept>
#include <string>

constexpr int JIX_ERROR_GADGET_NO_NOT_SET = 1;
constexpr int JIX_ERROR_GADGET_NO_OUT_OF_RANGE = 2;
constexpr int JIX_ERROR_GADGET_NO_INVALID = 3;
constexpr int JIX_ERROR_FONT_NO_NOT_SET = 4;
constexpr int JIX_ERROR_FONT_NO_INVALID = 5;
constexpr int JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE = 6;
constexpr int JIX_ERROR_ARRAY_SIZE_INVALID = 7;
constexpr int JIX_ERROR_POINTER_OUT_OF_RANGE = 8;
constexpr int JIX_ERROR_MISC = 9;

// The detail of the most recent program error; written by any thread, read
// only by the fatal error report.
extern std::string gsGlobalError;

int setGlobalError(int nErrorCode, int64_t nValue, int64_t nLimit, const std::string& sInfo,
                   const std::string& sProcName);

// The one fatal error type. It carries the code, and the source position of
// the raise so the report can name it.
class JixProgramError : public std::runtime_error {
public:
  JixProgramError(int code, const char* file, int line, uintptr_t address = 0,
                  uintptr_t targetAddress = 0, const std::string& platformMessage = "");
  int code() const { return code_; }
  const char* file() const { return file_; }
  int line() const { return line_; }
  uintptr_t address() const { return address_; }
  uintptr_t targetAddress() const { return target_; }
  const std::string& platformMessage() const { return platformMessage_; }

private:
  int code_;
  const char* file_;
  int line_;
  uintptr_t address_;
  uintptr_t target_;
  std::string platformMessage_;
};

[[noreturn]] void raiseProgramErrorAt(int code, const char* file, int line);
#define raiseProgramError(code) raiseProgramErrorAt((code), __FILE__, __LINE__)

// Checks a subscript before an access: records code 6 and raises when the
// index lies outside 0..upperBound. The array is named bare ("aCue") or
// with its brackets ("aCue()", "aAud()\\nChannel[]").
void checkSubscriptAt(int64_t index, int64_t upperBound, const char* arrayName,
                      const std::string& procName, const char* file, int line);
#define checkSubscript(index, upperBound, arrayName, procName) \
  checkSubscriptAt((index), (upperBound), (arrayName), (procName), __FILE__, __LINE__)
