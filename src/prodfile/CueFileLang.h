#pragma once
// Language texts of this subsystem. Forwards to the language tables once
// they are linked in; until then the English default is the answer.
#include <string>

std::string cfhLang(const std::string& group, const std::string& key, const std::string& def);
// $1 and $2 replaced in the text.
std::string cfhLangParams(const std::string& group, const std::string& key,
                          const std::string& def, const std::string& s1,
                          const std::string& s2 = "");
