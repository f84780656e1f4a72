#pragma once
// Parsers behind the system facts, kept apart so they can be tested on
// sample texts as well as on this machine's files.
#include <string>

// s without leading and trailing blanks, tabs and carriage returns.
std::string sysTrimBlanks(const std::string& s);

// The value of the first "key<blanks>: value" line of a /proc/cpuinfo text; "" when absent.
std::string sysCpuInfoField(const std::string& cpuinfo, const std::string& key);
// PRETTY_NAME of an os-release text, unquoted; "" when absent.
std::string sysOsReleasePrettyName(const std::string& osRelease);
// The leading numbers of a kernel release such as "6.1.0-18-amd64"; missing parts are 0.
void sysParseKernelRelease(const std::string& release, int& major, int& minor, int& build);
